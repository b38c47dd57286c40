#include "sequence/header_line.h"

#include <algorithm>
#include <vector>

#include "text/trimmed.h"

namespace enzsplit {
namespace {

// `word` is `wanted` (written in small letters), in whatever case.
bool SameWord(std::string_view word, std::string_view wanted) {
  if (word.size() != wanted.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    const char c = word[k] >= 'A' && word[k] <= 'Z' ? static_cast<char>(word[k] + 32) : word[k];
    if (c != wanted[k]) return false;
  }
  return true;
}

// The pieces of `text` between `marks`, the empty ones left out.
std::vector<std::string_view> Split(std::string_view text, std::string_view marks) {
  std::vector<std::string_view> pieces;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(marks, at)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find_first_of(marks, at), text.size());
    pieces.push_back(text.substr(at, end - at));
    at = end;
  }
  return pieces;
}

bool IsTopology(std::string_view word) {
  return SameWord(word, "linear") || SameWord(word, "circular");
}

// A strand written apart from its molecule type ("ds DNA", "ss- RNA").
bool IsStrand(std::string_view word) {
  if (word.ends_with('-')) word.remove_suffix(1);
  return SameWord(word, "ss") || SameWord(word, "ds") || SameWord(word, "ms");
}

// "3000 BP." or "111 AA.": the length, and whether it counts residues.
void ReadIdLength(std::string_view field, HeaderLine& header) {
  const std::vector<std::string_view> words = Split(field, " \t");
  if (words.size() != 2) return;
  std::string_view unit = words[1];
  if (unit.ends_with('.')) unit.remove_suffix(1);
  const bool residues = SameWord(unit, "aa");
  if (!residues && !SameWord(unit, "bp")) return;  // a patent's "15 SQ" counts sequences
  header.length = NumberOf(words[0]);
  header.protein = header.protein || (header.length && residues);
}

}  // namespace

std::optional<std::uint64_t> NumberOf(std::string_view word) {
  constexpr std::uint64_t kMost = 1'000'000'000'000'000'000;
  if (word.empty() || word.find_first_not_of("0123456789") != std::string_view::npos) return {};
  std::uint64_t value = 0;
  for (char c : word) value = std::min(kMost, value * 10 + static_cast<std::uint64_t>(c - '0'));
  return value;
}

HeaderLine ReadLocusLine(std::string_view line) {
  HeaderLine header;
  const std::vector<std::string_view> words = Split(line, " \t");  // LOCUS, then the fields
  if (words.size() < 2) return header;
  header.name = words[1];
  // The length is the number before its unit, after the name.
  for (std::size_t unit = 3; unit < words.size(); ++unit) {
    const bool residues = SameWord(words[unit], "aa");
    if (!residues && !SameWord(words[unit], "bp") && !SameWord(words[unit], "rc")) continue;
    const std::optional<std::uint64_t> length = NumberOf(words[unit - 1]);
    if (!length) continue;
    header.length = length;
    header.protein = residues;
    // The molecule type, then the topology; either may be left blank.
    std::size_t field = unit + 1;
    if (field < words.size() && IsStrand(words[field])) ++field;
    if (field < words.size() && !IsTopology(words[field])) ++field;
    header.circular = field < words.size() && SameWord(words[field], "circular");
    break;
  }
  return header;
}

HeaderLine ReadIdLine(std::string_view line) {
  HeaderLine header;
  std::vector<std::string_view> fields =
      Split(line.substr(std::min<std::size_t>(2, line.size())), ";");
  for (std::string_view& field : fields) field = Trimmed(field);
  if (fields.empty()) return header;
  const std::vector<std::string_view> first = Split(fields[0], " \t");
  if (!first.empty()) header.name = first[0];
  std::string_view topology, molecule, length;
  switch (fields.size()) {
    case 7:  // since 2006: name; SV 1; topology; molecule; class; division; length
      topology = fields[2], molecule = fields[3], length = fields[6];
      break;
    case 6:  // IMGT: name; SV 1; standard; molecule; division; length
      molecule = fields[3], length = fields[5];
      break;
    case 4:  // before 2006: name standard; [topology] molecule; division; length (a patent's: PRT)
      molecule = fields[1], length = fields[3];
      if (const std::size_t blank = molecule.find_first_of(" \t");
          blank != std::string_view::npos && IsTopology(molecule.substr(0, blank))) {
        topology = molecule.substr(0, blank);
        molecule = Trimmed(molecule.substr(blank));
      }
      break;
    case 3:  // KIPO's patents: name standard; PRT; length
      molecule = fields[1], length = fields[2];
      break;
    case 2:  // UniProt: name status; length
      length = fields[1];
      break;
    default:
      break;
  }
  header.circular = SameWord(topology, "circular");
  header.protein = molecule == "PRT";
  ReadIdLength(length, header);
  return header;
}

}  // namespace enzsplit
