#include "compression/input_kind.h"

#include <algorithm>

#include "text/text_start.h"
#include "text/trimmed.h"

namespace enzsplit {
namespace {

// The longest name a names list or a catalogue's name field holds.
constexpr std::size_t kNameField = 24;

// Hands each line of `text` to `visit`, lines ending at LF, CR LF or a CR alone. The last may
// be cut where the looking stopped: a line longer than what is looked at is seen as such.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      visit(text);
      return;
    }
    visit(text.substr(0, end));
    text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
  }
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A byte a file of plain bases may hold: letters, digits and blanks (its numbering), '*'.
bool IsPlainByte(char c) {
  return IsLetter(c) || IsDigit(c) || IsBlank(c) || c == '*';
}

// A letter of IUPAC's nucleotide code (U included), in either case.
bool IsBaseLetter(char c) {
  return IsLetter(c) && std::string_view("ACGTUNRYKMSWBDHV").find(static_cast<char>(c & ~0x20)) !=
                            std::string_view::npos;
}

// A line of a names list, its comment and the blanks around it set aside: a name of at most 24
// characters as REBASE and labs write them (EcoR1, BsaI-HFv2, Kpn I: one blank at most).
bool IsNameLine(std::string_view line) {
  const std::string_view name = Trimmed(line.substr(0, line.find('#')));
  if (name.size() > kNameField || !(IsLetter(name[0]) || IsDigit(name[0]))) return false;
  if (std::count_if(name.begin(), name.end(), IsBlank) > 1) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return IsLetter(c) || IsDigit(c) ||
           std::string_view(" -._()+/'*").find(c) != std::string_view::npos;
  });
}

// A catalogue line as its layout means it: a name from column 1, blanks (at least two, unless
// the name fills 23 columns) to column 24, and from column 25 a site of letters and a slash.
bool IsCatalogueLine(std::string_view line) {
  if (line.size() <= kNameField || IsBlank(line[0]) || line[kNameField - 1] != ' ') return false;
  // The site: letters and a slash, up to the line's end (an alignment's gaps, a value with dots
  // or digits are no site).
  const std::string_view site = Trimmed(line.substr(kNameField));
  if (site.empty() ||
      !std::all_of(site.begin(), site.end(), [](char c) { return IsLetter(c) || c == '/'; })) {
    return false;
  }
  const std::string_view name = line.substr(0, line.find_last_not_of(' ', kNameField - 1) + 1);
  return name.size() == kNameField - 1 || name.size() <= kNameField - 2;
}

// Digits, with a minus sign before them or not.
bool IsWholeNumber(std::string_view field) {
  if (field.starts_with('-')) field.remove_prefix(1);
  return !field.empty() && std::all_of(field.begin(), field.end(), IsDigit);
}

// A line of EMBOSS's pattern file, as far as its shape goes: a name, a pattern in IUPAC's
// letters (or "?"), then the pattern's length and more (its reader judges them), so that a script
// or a report whose first line has words ("Run a set of tests") is not taken for one.
bool IsPatternLine(std::string_view line) {
  int fields = 0;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    const std::string_view field = line.substr(start, end - start);
    ++fields;
    if (fields == 2 && field != "?" && !std::all_of(field.begin(), field.end(), IsBaseLetter)) {
      return false;
    }
    if (fields == 3 && !IsWholeNumber(field)) return false;
    at = end;
  }
  return fields >= 3;
}

// A line of EMBOSS's supplier file: a capital letter, blanks, the supplier's name.
bool IsSupplierLine(std::string_view line) {
  const std::string_view text = Trimmed(line);
  return text.size() > 2 && text[0] >= 'A' && text[0] <= 'Z' && IsBlank(text[1]);
}

// One of REBASE's tagged lines of a withrefm file, "<1>" to "<8>".
bool IsRebaseTagLine(std::string_view line) {
  return line.size() >= 3 && line[0] == '<' && line[1] >= '1' && line[1] <= '8' && line[2] == '>';
}

}  // namespace

namespace {

// What the lines of a text show, gathered in one pass over them.
struct LineSurvey {
  bool commentsFirst = false;   // the first line is a '#' comment
  bool firstIsPattern = false;  // the first line after the comments looks like a pattern line
  bool namesRebase = false;     // a comment before it names REBASE or EMBOSS
  bool referenceEnd = false;    // a line is "//"
  long entryLines = 0;          // lines from the first that is neither blank nor a comment
  bool referenceCount = false;  // the seventh line after the comments is a number alone: the
                                // count of references that closes the first entry of EMBOSS's
                                // reference file (a "//" alone ends records of other layouts too)
  bool allSuppliers = true;     // every line after the comments is a supplier line
  bool allPlain = true;         // every byte is a plain file's
  bool allBaseLetters = true;   // every letter is a base's
  bool longRun = false;         // a line holds more letters in a row than a name could
  long catalogueLines = 0;      // lines that are a catalogue's
  bool allNames = true;         // every line is a names list's
  bool rebaseTag = false;       // a line is tagged as REBASE's withrefm file tags them
  long dataLines = 0;           // lines that are neither blank nor a comment
};

void Survey(std::string_view line, LineSurvey& survey) {
  const std::string_view text = Trimmed(line);
  const bool comment = text.starts_with('#');
  if (comment && survey.dataLines == 0) {
    survey.namesRebase = survey.namesRebase || text.find("REBASE") != std::string_view::npos ||
                         text.find("EMBOSS") != std::string_view::npos;
  }
  survey.rebaseTag = survey.rebaseTag || IsRebaseTagLine(line);
  survey.referenceEnd = survey.referenceEnd || text == "//";
  survey.catalogueLines += IsCatalogueLine(line);
  std::size_t run = 0;
  for (char c : line) {
    survey.allPlain = survey.allPlain && IsPlainByte(c);
    survey.allBaseLetters = survey.allBaseLetters && (!IsLetter(c) || IsBaseLetter(c));
    run = IsLetter(c) ? run + 1 : 0;
    survey.longRun = survey.longRun || run > kNameField;
  }
  // Lines from the first that is neither blank nor a comment, blank ones too: a reference
  // entry's fields may be empty.
  if (survey.entryLines > 0 || (!comment && !text.empty())) {
    if (++survey.entryLines == 7) survey.referenceCount = IsWholeNumber(text);
  }
  if (text.empty() || comment) return;
  if (survey.dataLines == 0) survey.firstIsPattern = IsPatternLine(text);
  ++survey.dataLines;
  survey.allSuppliers = survey.allSuppliers && IsSupplierLine(text);
  survey.allNames = survey.allNames && IsNameLine(text);
}

// The kind of a text that starts with none of the layouts' marks, from what its lines show.
InputKind KindOfLines(const LineSurvey& survey) {
  if (survey.rebaseTag) return InputKind::Withrefm;
  // Comments alone say nothing of what follows them.
  if (survey.commentsFirst && survey.dataLines == 0) return InputKind::Text;
  if (survey.commentsFirst) {
    if (survey.firstIsPattern) return InputKind::EmbossPattern;
    if (survey.referenceEnd && survey.referenceCount) return InputKind::EmbossReference;
    if (survey.allSuppliers) return InputKind::EmbossSuppliers;
  }
  // Most lines a catalogue's: a flawed catalogue is still one, a text with a line of that shape
  // by chance is not. Before plain bases, which a catalogue of base letters alone would be.
  if (2 * survey.catalogueLines > survey.dataLines) return InputKind::Catalogue;
  if (survey.allPlain && (survey.allBaseLetters || survey.longRun)) return InputKind::PlainBases;
  if (survey.allNames) return InputKind::NameList;
  // REBASE's or EMBOSS's comments over lines of no other layout: EMBOSS's pattern file, whose
  // reader names the first line that does not fit it.
  if (survey.commentsFirst && survey.namesRebase) return InputKind::EmbossPattern;
  return InputKind::Text;
}

// The kind of `text`, which starts at its first line that is not blank and ends before a
// Ctrl-Z, or where the looking stopped.
InputKind KindOf(std::string_view text, bool& namesToo) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return InputKind::Empty;
  if (text.starts_with('>')) return InputKind::Fasta;
  if (text.starts_with('@')) return InputKind::Fastq;
  if (text.starts_with("LOCUS ") || text.starts_with("LOCUS\t")) return InputKind::GenBank;
  if (text.starts_with("ID ") || text.starts_with("ID\t")) return InputKind::Embl;
  if (text.starts_with("REBASE")) return InputKind::Withrefm;
  // NCBI's release files: a header of the division, then the first LOCUS line.
  if (const std::size_t locus = text.find("\nLOCUS ");
      locus != std::string_view::npos &&
      text.substr(0, locus).find("\n>") == std::string_view::npos) {
    return InputKind::GenBank;
  }
  LineSurvey survey;
  survey.commentsFirst = text.starts_with('#');
  ForEachLine(text, [&](std::string_view line) { Survey(line, survey); });
  const InputKind kind = KindOfLines(survey);
  namesToo = kind == InputKind::PlainBases && survey.allNames;
  return kind;
}

}  // namespace

long LineAt(std::string_view text, std::size_t offset) {
  long line = 1;
  for (std::size_t k = 0; k < offset; ++k) {
    if (text[k] == '\n' || (text[k] == '\r' && (k + 1 >= text.size() || text[k + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

InputFormat FormatOfText(std::string_view start) {
  InputFormat format;
  const std::string_view text = TextStart(start);
  const std::size_t first = static_cast<std::size_t>(text.data() - start.data());
  const std::size_t ctrlZ = std::min(start.find('\x1a', first), start.size());
  format.kind = KindOf(start.substr(first, ctrlZ - first), format.namesToo);
  const auto binary = [&](std::size_t at, LineReader::NotText why) {
    format.kind = InputKind::Binary;
    format.line = LineAt(start, at);
    format.notText = why;
    return format;
  };
  const bool catalogue = format.kind == InputKind::Catalogue;
  const std::size_t nul = start.substr(0, catalogue ? ctrlZ : start.size()).find('\0');
  if (nul != std::string_view::npos) return binary(nul, LineReader::NotText::NulByte);
  // A Ctrl-Z before the last byte, in an input no catalogue reader reads (where it would end the
  // data): the one rule of every input but a catalogue. A catalogue's readers, and a names
  // list's (in the same words), judge it where they reach it.
  if (ctrlZ + 1 < start.size() && !ReadsAsCatalogue(format.kind)) {
    return binary(ctrlZ, LineReader::NotText::CtrlZ);
  }
  return format;
}

std::string_view KindName(InputKind kind) {
  switch (kind) {
    case InputKind::Empty:
      return "an empty file";
    case InputKind::Binary:
      return "binary data";
    case InputKind::Text:
      return "text in no layout enzcat reads";
    case InputKind::Catalogue:
      return "a catalogue";
    case InputKind::NameList:
      return "a names list";
    case InputKind::Withrefm:
      return "REBASE's withrefm file";
    case InputKind::EmbossPattern:
      return "EMBOSS's pattern file";
    case InputKind::EmbossReference:
      return "EMBOSS's reference file";
    case InputKind::EmbossSuppliers:
      return "EMBOSS's supplier file";
    case InputKind::Fasta:
      return "a FASTA file";
    case InputKind::Fastq:
      return "a FASTQ file";
    case InputKind::GenBank:
      return "a GenBank file";
    case InputKind::Embl:
      return "an EMBL file";
    case InputKind::PlainBases:
      return "a file of plain bases";
  }
  return "";
}

bool IsSequenceKind(InputKind kind) {
  return kind == InputKind::Fasta || kind == InputKind::Fastq || kind == InputKind::GenBank ||
         kind == InputKind::Embl || kind == InputKind::PlainBases;
}

}  // namespace enzsplit
