// Every command reads every input through the one front door: the same input, compressed in
// any of four ways, gives what it gives plain; an input of the wrong kind, a names list with
// comments and a Ctrl-Z inside are read, or refused in the same words, wherever they are given.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "enzcat/enzcat_command.h"
#include "tests/support/catalogue_builder.h"
#include "tests/support/command_fixture.h"
#include "tests/support/compressed_text.h"

namespace enzsplit::enzcat {
namespace {

using testing::EnzymeLine;

// What an operand reads when it is given the right kind of input.
enum class Reads { Catalogue, NameList, Rebase, Sequence };

// One command line, "IN" where the input under test goes; `words` groups the operands that
// refuse an input in the same words.
struct CommandRow {
  const char* name;
  std::vector<std::string> arguments;
  Reads reads;
  const char* words;
  bool readsNameLists;  // a names list is read there, not refused
  bool tellsCtrlZ;      // a catalogue's Ctrl-Z before its end is told (check's finding)
};

const std::vector<CommandRow> kCommands = {
    {"check", {"check", "IN"}, Reads::Catalogue, "catalogue", true, true},
    {"table", {"check", "--table", "IN"}, Reads::Catalogue, "catalogue", true, false},
    {"diff old", {"diff", "IN", "lab.enz"}, Reads::Catalogue, "catalogue", true, false},
    {"diff new", {"diff", "lab.enz", "IN"}, Reads::Catalogue, "catalogue", true, false},
    {"map catalogue", {"map", "IN", "s.fa"}, Reads::Catalogue, "map enzymes", false, true},
    {"map withrefm", {"map", "IN", "s.fa"}, Reads::Rebase, "map enzymes", false, false},
    {"import names",
     {"import", "--names", "IN", "test.withrefm"},
     Reads::NameList,
     "names",
     true,
     false},
    {"map names",
     {"map", "--rebase", "test.withrefm", "IN", "s.fa"},
     Reads::NameList,
     "map names",
     true,
     false},
    {"import", {"import", "IN"}, Reads::Rebase, "rebase", false, false},
    {"suppliers", {"suppliers", "IN"}, Reads::Rebase, "rebase", false, false},
    {"against", {"check", "--against", "IN", "lab.enz"}, Reads::Rebase, "rebase", false, false},
    {"map rebase",
     {"map", "--rebase", "IN", "lab.enz", "s.fa"},
     Reads::Rebase,
     "rebase",
     false,
     false},
    {"map sequence", {"map", "lab.enz", "IN"}, Reads::Sequence, "sequence", false, false},
};

const std::string kLab =
    EnzymeLine("EcoRI", "G/AATTC") + "\r\n" + EnzymeLine("PstI", "CTGCA/G") + "\r\n";
const std::string kSequence = ">s\nGAATTCAACTGCAGAA\n";
const std::string kGenBank =
    "LOCUS       pX   12 bp    DNA     circular\nORIGIN\n        1 gaattcaaac gt\n//\n";
const std::string kNamesWithComments = "# our freezer\nEcoRI   # the one we use\n\nPstI\n";

std::string Withrefm() {
  return testing::ReadFile(ENZSPLIT_FIXTURES "/rebase/test.withrefm");
}

std::string RightInput(Reads reads) {
  switch (reads) {
    case Reads::Catalogue:
      return kLab;
    case Reads::NameList:
      return "EcoRI\nPstI\n";
    case Reads::Rebase:
      return Withrefm();
    case Reads::Sequence:
      return kSequence;
  }
  return "";
}

std::string CtrlZInside(Reads reads) {
  switch (reads) {
    case Reads::Catalogue:
      return kLab + "\x1a" + EnzymeLine("BamHI", "G/GATCC") + "\r\n";
    case Reads::NameList:
      return "EcoRI\n\x1aPstI\n";
    case Reads::Rebase: {
      std::string text = Withrefm();
      return text.insert(text.find("<1>ZeroCutI"), "\x1a");
    }
    case Reads::Sequence:
      return ">s\nGAATTC\x1a"
             "AACTGCAGAA\n";
  }
  return "";
}

struct Outcome {
  int status;
  std::string out, err;
};

class EveryCommand : public CommandTest {
 protected:
  EveryCommand() {
    files_.SetFile("lab.enz", kLab);
    files_.SetFile("s.fa", kSequence);
  }
  Outcome Run(const CommandRow& row, const std::string& input) {
    files_.SetFile("in", input);
    std::vector<std::string> arguments = row.arguments;
    for (std::string& argument : arguments) {
      if (argument == "IN") argument = "in";
    }
    const int status = RunEnzcat(Io(), arguments);
    return {status, Out(), Err()};
  }
  // A refusal: status 2, nothing on standard output, one line on standard error, the same for
  // every command that gives the input where `row` gives it (a consequence after it aside).
  void ExpectRefusedAlike(const CommandRow& row, const Outcome& outcome, std::string_view says) {
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    std::string line = outcome.err;
    if (line.ends_with("; nothing written\n")) line.erase(line.size() - 18, 17);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_NE(line.find(says), std::string::npos) << line;
    const auto [first, added] = words_.try_emplace(row.words, line);
    EXPECT_EQ(line, first->second) << "refused otherwise where " << row.words << " is read";
  }

  std::map<std::string, std::string> words_;
};

// gzip, bzip2, xz and zstd are read wherever an input is read, each as its text plain.
TEST_F(EveryCommand, ReadsEveryCompressionWhereverItReadsAnInput) {
  for (const CommandRow& row : kCommands) {
    SCOPED_TRACE(row.name);
    const std::string text = RightInput(row.reads);
    const Outcome plain = Run(row, text);
    EXPECT_LT(plain.status, 2) << plain.err;
    for (const std::string& compressed : {testing::GzipText(text), testing::Bzip2Text(text),
                                          testing::XzText(text), testing::ZstdText(text)}) {
      const Outcome outcome = Run(row, compressed);
      EXPECT_EQ(outcome.status, plain.status);
      EXPECT_EQ(outcome.out, plain.out);
      EXPECT_EQ(outcome.err, plain.err);
    }
  }
}

TEST_F(EveryCommand, RefusesAnInputOfTheWrongKindNamingWhatItIs) {
  for (const CommandRow& row : kCommands) {
    SCOPED_TRACE(row.name);
    const bool sequence = row.reads == Reads::Sequence;
    ExpectRefusedAlike(
        row, Run(row, sequence ? kLab : kGenBank),
        sequence ? "in is a catalogue, not a sequence file" : "in is a GenBank file");
  }
  EXPECT_EQ(words_["map enzymes"], "enzcat: in is a GenBank file: ENZYMES comes first\n");
}

TEST_F(EveryCommand, ReadsANamesListWithCommentsOrRefusesItAsOne) {
  for (const CommandRow& row : kCommands) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = Run(row, kNamesWithComments);
    if (row.readsNameLists) {
      EXPECT_LT(outcome.status, 2) << outcome.err;
      EXPECT_EQ(outcome.err.find("names list"), std::string::npos) << outcome.err;
    } else {
      ExpectRefusedAlike(row, outcome, "in is a names list");
    }
  }
}

// Names whose letters are all IUPAC codes (Acc1, Bsa1) read as plain bases too: where a names
// list is read, they are one.
TEST_F(EveryCommand, ReadsNamesOfBaseLettersAloneAsANamesList) {
  for (const CommandRow& row : kCommands) {
    if (!row.readsNameLists) continue;
    SCOPED_TRACE(row.name);
    const Outcome outcome = Run(row, "Acc1\nBsa1\n");
    EXPECT_LT(outcome.status, 2) << outcome.err;
    EXPECT_EQ(outcome.err.find("plain bases"), std::string::npos) << outcome.err;
  }
}

// A Ctrl-Z ends a catalogue's data; in every other input it is binary data, said alike.
TEST_F(EveryCommand, HoldsOneRuleForACtrlZInside) {
  for (const CommandRow& row : kCommands) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = Run(row, CtrlZInside(row.reads));
    if (row.reads == Reads::Catalogue) {
      EXPECT_LT(outcome.status, 2) << outcome.err;
      const bool told = (outcome.out + outcome.err).find("Ctrl-Z before the end of the file") !=
                        std::string::npos;
      EXPECT_EQ(told, row.tellsCtrlZ) << outcome.out << outcome.err;
    } else {
      ExpectRefusedAlike(row, outcome, ": binary data (Ctrl-Z before the end): not a text file");
    }
  }
}

}  // namespace
}  // namespace enzsplit::enzcat
