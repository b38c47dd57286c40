/*
 * Decides whether an input of a recognised kind may stand where the user gave it, and words the
 * refusal if not. KindRefusal settles binary data first, then asks Belongs; for a misplaced input
 * it joins what the input is, what was wanted (Wanted) and where it should go (Place). An empty
 * result from either of the last two leaves its part out of the sentence.
 */
#include "enzcat/cli/operand_kind.h"

#include "text/text_input.h"

namespace enzsplit::enzcat {
namespace {

bool Belongs(const InputFormat& format, Operand operand) {
  const InputKind kind = format.kind;
  switch (operand) {
    case Operand::Catalogue:  // a names list reads as a catalogue whose lines have no site
    case Operand::NameList:
    case Operand::MapNameList:
    case Operand::MapEnzymesWithRebase:
      return ReadsAsNameList(kind) || format.namesToo;
    case Operand::Rebase:
      return ReadsAsRebase(kind);
    // A names list is refused here because it brings no sites; with --rebase it is taken by the
    // case above.
    case Operand::MapEnzymes:
      return (ReadsAsCatalogue(kind) && kind != InputKind::NameList) || ReadsAsRebase(kind);
    // An empty input passes as a sequence.
    case Operand::Sequence:
      return IsSequenceKind(kind) || kind == InputKind::Empty;
  }
  return false;
}

// What the operand reads, for "not ..." where an input of another kind is given.
std::string_view Wanted(Operand operand) {
  switch (operand) {
    case Operand::Catalogue:
      return "a catalogue";
    case Operand::NameList:
    case Operand::MapNameList:
      return "a names list";
    case Operand::Rebase:
      return "REBASE's withrefm file or EMBOSS's pattern file";
    case Operand::Sequence:
      return "a sequence file";
    // The map operands take more than one kind, so no single "not ..." is given and Place does the
    // explaining.
    case Operand::MapEnzymes:
    case Operand::MapEnzymesWithRebase:
      break;
  }
  return "";
}

// Where EMBOSS's reference or supplier file belongs: beside its pattern file, which is given
// where REBASE's files go.
std::string CompanionPlace(InputKind kind, Operand operand) {
  // Only an operand that takes REBASE's files can be told to give the pattern file instead; for
  // the others the answer just says what the companion is read with.
  if (operand != Operand::Rebase && operand != Operand::MapEnzymes) {
    return "it is read beside EMBOSS's pattern file (embossre.enz, emboss_e.NNN)";
  }
  return kind == InputKind::EmbossReference
             ? "give its pattern file (embossre.enz, emboss_e.NNN), and this one with --reference"
             : "give its pattern file (embossre.enz, emboss_e.NNN), beside which it is read";
}

// Where an input of `kind` belongs, told to the user who gave it as `operand`.
std::string Place(InputKind kind, Operand operand) {
  const bool rebase = kind == InputKind::Withrefm || kind == InputKind::EmbossPattern;
  const bool companion = kind == InputKind::EmbossReference || kind == InputKind::EmbossSuppliers;
  const bool map = operand == Operand::MapEnzymes || operand == Operand::MapEnzymesWithRebase;
  // The first test that fits wins, so the order matters. A sequence given as ENZYMES is told about
  // operand order before the general advice on sequences, and a companion file given with --rebase
  // is told about --rebase before CompanionPlace is asked.
  if (map && IsSequenceKind(kind)) return "ENZYMES comes first";
  if (operand == Operand::MapEnzymesWithRebase && (rebase || companion)) {
    return "--rebase goes with a catalogue or a names list";
  }
  if (companion) return CompanionPlace(kind, operand);
  if (operand == Operand::Sequence) return "the enzymes are ENZYMES, the first operand";
  if (IsSequenceKind(kind)) return "enzcat map maps it, after ENZYMES";
  if (kind == InputKind::NameList && operand == Operand::MapEnzymes) {
    return "map takes the sites of its enzymes from --rebase FILE (REBASE's withrefm file or "
           "EMBOSS's pattern file)";
  }
  // From here on the answer depends on the operand: the same REBASE file goes to import, last or
  // first.
  if (rebase && operand == Operand::Catalogue)
    return "enzcat import reads it (and check --against)";
  if (rebase && operand == Operand::NameList) return "it goes last, as WITHREFM";
  if (rebase && operand == Operand::MapNameList) return "it goes first, as ENZYMES";
  return "";
}

}  // namespace

std::string KindRefusal(const InputFormat& format, Operand operand) {
  // This text starts with the line number, not with " is ", so it cannot be joined to the parts
  // below.
  if (format.kind == InputKind::Binary) return NotTextProblem(format.line, format.notText);
  if (Belongs(format, operand)) return "";
  if (format.kind == InputKind::Text && operand == Operand::Sequence) {
    return ": not a sequence file (FASTA, FASTQ, GenBank, EMBL or plain bases)";
  }
  std::string text = " is " + std::string(KindName(format.kind));
  if (const std::string_view wanted = Wanted(operand); !wanted.empty()) {
    text += ", not " + std::string(wanted);
  }
  if (const std::string place = Place(format.kind, operand); !place.empty()) text += ": " + place;
  return text;
}

}  // namespace enzsplit::enzcat
