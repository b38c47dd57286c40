#include "enzcat/sources/name_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "enzcat/sources/name_lookup.h"
#include "tests/support/case_name.h"
#include "tests/support/memory_file_system.h"

namespace enzsplit::enzcat {
namespace {

// A failed read is recorded without stopping the test, so the caller still gets whatever names
// were filled in.
std::vector<ListedName> ListOf(std::string text) {
  MemoryFileSystem files;
  files.SetFile("list", std::move(text));
  std::vector<ListedName> names;
  EXPECT_FALSE(ReadNameList(files, "list", names));
  return names;
}

TEST(ReadNameList, OneNamePerLineWithoutCommentsOrBlanks) {
  const std::vector<ListedName> names =
      ListOf("# freezer\n EcoR1 \n\nHinc2   # the one for blunt ends\r\nEcoR1\nPstI");
  // ASSERT rather than EXPECT: with fewer names the indexing below would run past the end.
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0].name, "EcoR1");
  EXPECT_EQ(names[0].line, 2);
  EXPECT_EQ(names[1].name, "Hinc2");
  EXPECT_EQ(names[1].line, 4);
  EXPECT_EQ(names[2].name, "EcoR1") << "a repeat is kept for the import to report";
  EXPECT_EQ(names[2].line, 5);
  EXPECT_EQ(names[3].name, "PstI");
}

// A list is no catalogue: a Ctrl-Z before its end would drop the names after it, so it is
// binary data at its line; as the very last byte, as DOS tools leave it, it ends the list.
TEST(ReadNameList, ACtrlZBeforeTheEndIsBinaryData) {
  MemoryFileSystem files;
  // The escape ends at P because P is no hex digit; a name starting with A to F there would be
  // swallowed into it.
  files.SetFile("list", "EcoR1\nHinc2\x1aPstI\n");
  std::vector<ListedName> names;
  const InputFailure failure = ReadNameList(files, "list", names);
  EXPECT_TRUE(failure.notText);
  EXPECT_EQ(failure.line, 2);
  EXPECT_EQ(failure.reason, LineReader::NotText::CtrlZ);
  EXPECT_EQ(ListOf("EcoR1\nPstI\r\n\x1a").size(), 2u);
}

TEST(ReadNameList, ReadsACatalogueAsTheListOfItsNames) {
  const std::vector<ListedName> names = ListOf(
      "EcoR1                   G/AATTC\r\nKpn I\r\nHinc2                   GTQ/PAC  ; note\r\n"
      "BsaI-HF   # a long comment that runs on past column 24\n");
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0].name, "EcoR1");
  EXPECT_EQ(names[1].name, "Kpn I") << "a short line stays a name as written";
  EXPECT_EQ(names[2].name, "Hinc2");
  EXPECT_EQ(names[3].name, "BsaI-HF");
}

TEST(ReadNameList, ReadsAListAsNotepadOrExcelSavesIt) {
  // The byte order mark is a literal of its own, since the E of EcoRI would otherwise extend the
  // last hex escape.
  const std::vector<ListedName> names = ListOf(
      "\xEF\xBB\xBF"
      "EcoRI\t\r\n  Kpn I \t\r\nSalI\r\n");
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].name, "EcoRI");
  EXPECT_EQ(names[1].name, "Kpn I");
  EXPECT_EQ(names[2].name, "SalI");
  EXPECT_EQ(names[2].line, 3);
}

struct LookupCase {
  const char* listed;
  bool found;
  const char* record;  // the record taken, or the suggestions
  // Compared only when found is true; the rows for misses carry Exact as a filler.
  MatchKind kind;
};

class NameLookupCases : public ::testing::TestWithParam<LookupCase> {};

const std::vector<std::string> kLabRecords = {"EcoRI", "EcoRV", "HincII", "Bsa1",  "BsaI",  "NlaIV",
                                              "BacI",  "BadI",  "BaeI",   "BamHI", "BsmBI", "KpnI",
                                              "NcoI",  "NcoII", "SalI",   "MspI",  "MSPI"};

TEST_P(NameLookupCases, FindsTheRecordALabMeans) {
  const std::vector<std::string>& records = kLabRecords;
  // The surest match wins whichever record the file offers first.
  for (const bool reversed : {false, true}) {
    NameLookup lookup({GetParam().listed});
    for (std::size_t k = 0; k < records.size(); ++k) {
      lookup.Offer({records[reversed ? records.size() - 1 - k : k], 1, "GATC", 2, "", 4, ""});
    }
    const NameMatch match = lookup.Result(0);
    EXPECT_EQ(match.found, GetParam().found) << "reversed " << reversed;
    if (GetParam().found) {
      EXPECT_EQ(match.record.name, GetParam().record) << "reversed " << reversed;
      EXPECT_EQ(match.kind, GetParam().kind) << "reversed " << reversed;
    } else if (!reversed) {
      std::string suggestions;
      for (const std::string& name : match.suggestions) suggestions += name + " ";
      EXPECT_EQ(suggestions, GetParam().record);
    }
  }
}

// Bam1 reads as BamI: BamHI adds one letter, while BacI, BadI and BaeI each change one. BaeI is
// offered last of these and is left out, so three suggestions are expected at most. For hindiii,
// HincII is two edits away: d for c and one i fewer.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameLookupCases,
    ::testing::Values(LookupCase{"EcoRI", true, "EcoRI", MatchKind::Exact},
                      LookupCase{"EcoR1", true, "EcoRI", MatchKind::RomanDigit},
                      LookupCase{"Hinc2", true, "HincII", MatchKind::RomanDigit},
                      LookupCase{"Nla4", true, "NlaIV", MatchKind::RomanDigit},
                      LookupCase{"Bsa1", true, "Bsa1", MatchKind::Exact},
                      LookupCase{"BsaI", true, "BsaI", MatchKind::Exact},
                      LookupCase{"BamHI-HF", true, "BamHI", MatchKind::VariantSuffix},
                      LookupCase{"BsaI-HFv2", true, "BsaI", MatchKind::VariantSuffix},
                      LookupCase{"BsmBI-v2", true, "BsmBI", MatchKind::VariantSuffix},
                      LookupCase{"ECORI", true, "EcoRI", MatchKind::CaseAndBlanks},
                      LookupCase{"hindiii", false, "HincII ", MatchKind::Exact},
                      LookupCase{"Kpn I", true, "KpnI", MatchKind::CaseAndBlanks},
                      LookupCase{"Sal 1", true, "SalI", MatchKind::CaseAndBlanks},
                      LookupCase{"mspi", false, "MspI MSPI ", MatchKind::Exact},
                      // One that reads the same (small l for I) is the one meant, alone.
                      LookupCase{"Ncol", false, "NcoI ", MatchKind::Exact},
                      LookupCase{"Hincll", false, "HincII ", MatchKind::Exact},
                      // Letters left out come before letters changed: BamHI before BacI.
                      LookupCase{"Bam1", false, "BamHI BacI BadI ", MatchKind::Exact},
                      LookupCase{"BamI", false, "BamHI BacI BadI ", MatchKind::Exact},
                      LookupCase{"EcoR0", false, "EcoRI EcoRV ", MatchKind::Exact},
                      LookupCase{"Xyz-HF2", false, "", MatchKind::Exact}),
    [](const auto& info) { return testing::CaseNameOf(info.param.listed); });

// The close names are gathered after the pass from the records kept, or, once these reach their
// bound, from the records kept and then each record as it comes: the outcome is the same, for
// names found late (BsaI-HFv2 after its look-alikes) and names fitting several records.
TEST_P(NameLookupCases, GivesTheSameOutcomeWhateverRecordsAreKept) {
  const auto outcome = [](std::size_t mostKeptBytes) {
    const std::vector<std::string> names = {GetParam().listed, "Ncol", "BamHI", "mspi", "EcoR0"};
    NameLookup lookup(names, mostKeptBytes);
    for (const std::string& record : kLabRecords) {
      lookup.Offer({record, 1, "GATC", 2, record.back() == 'I' ? "N" : "", 4, ""});
    }
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
      const NameMatch match = lookup.Result(k);
      text += match.found ? match.record.name : "-";
      for (const std::string& name : match.suggestions) text += " " + name;
      text += '\n';
    }
    return text;
  };
  const std::string afterThePass = outcome(kMostKeptBytes);
  for (const std::size_t mostKeptBytes : {0, 1, 40, 100}) {
    EXPECT_EQ(outcome(mostKeptBytes), afterThePass) << mostKeptBytes << " bytes kept";
  }
}

// A release lists BamFI and BamGI, which no supplier sells, before BamHI: among names as close,
// the one a lab can buy comes first.
TEST(NameLookupOnARelease, SuggestsWhatIsSoldBeforeWhatIsNot) {
  NameLookup lookup({"Bam1", "Hindlll"});
  // std::pair deduces const char* for both members, so literals of different lengths still form
  // one list type.
  for (const auto& [name, sources] :
       {std::pair{"BamFI", ""}, std::pair{"BamGI", ""}, std::pair{"BamHI", "BFJKMNOQRSX"},
        std::pair{"HindII", "N"}, std::pair{"HindIII", "BFJKMNOQRSX"}}) {
    lookup.Offer({name, 1, "GATC", 2, sources, 4, ""});
  }
  // All three are one added letter from BamI; BamHI is offered last but has sources, and the other
  // two keep their order.
  EXPECT_EQ(lookup.Result(0).suggestions, (std::vector<std::string>{"BamHI", "BamFI", "BamGI"}));
  EXPECT_EQ(lookup.Result(1).suggestions, (std::vector<std::string>{"HindIII"}));
}

// A name that fits several records by case and blanks is asked about with every record it fits,
// the first one too, though its look-alike form is edits away from theirs (hinc2: two).
TEST(NameLookupOnARelease, AsksAboutEveryRecordANameFitsByCaseAndBlanks) {
  NameLookup lookup({"hinc2", "ecori-hf", "mspi"});
  for (const auto& [name, sources] :
       {std::pair{"HincII", ""}, std::pair{"HINCII", "N"}, std::pair{"EcoRI", "B"},
        std::pair{"ECORI", ""}, std::pair{"MspI", ""}, std::pair{"MSPI", ""}}) {
    lookup.Offer({name, 1, "GATC", 2, sources, 4, ""});
  }
  EXPECT_EQ(lookup.Result(0).suggestions, (std::vector<std::string>{"HINCII", "HincII"}));
  EXPECT_EQ(lookup.Result(1).suggestions, (std::vector<std::string>{"EcoRI", "ECORI"}));
  EXPECT_EQ(lookup.Result(2).suggestions, (std::vector<std::string>{"MspI", "MSPI"}));
}

TEST(EditDistance, CountsEditsUpToALimit) {
  EXPECT_EQ(EditDistance("ncol", "ncoi", 2), 1u);
  EXPECT_EQ(EditDistance("ecori", "ecoriv", 2), 1u);
  EXPECT_EQ(EditDistance("abc", "abc", 2), 0u);
  // The true distance is 5; beyond the limit the result is the limit plus one, here 3.
  EXPECT_EQ(EditDistance("abcdef", "a", 2), 3u);
  EXPECT_EQ(EditDistance("kitten", "sitting", 5), 3u);
}

// The whole table, every cell: what the band of cells near the diagonal must give up to a limit.
std::size_t WholeTableDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
  std::iota(previous.begin(), previous.end(), 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      current[j] = std::min(
          {previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] != b[j - 1] ? 1 : 0)});
    }
    previous.swap(current);
  }
  return previous[b.size()];
}

TEST(EditDistance, IsTheWholeTablesDistanceUpToTheLimit) {
  std::mt19937 random(52);
  const auto text = [&] {
    std::string result(random() % 10, 'a');
    for (char& c : result) c = static_cast<char>('a' + random() % 3);
    return result;
  };
  for (int k = 0; k < 20000; ++k) {
    const std::string a = text(), b = text();
    const std::size_t limit = random() % 7;
    ASSERT_EQ(EditDistance(a, b, limit), std::min(WholeTableDistance(a, b), limit + 1))
        << '"' << a << "\" \"" << b << "\" within " << limit;
  }
}

}  // namespace
}  // namespace enzsplit::enzcat
