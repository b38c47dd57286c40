#include "sequence/annotated_formats.h"

#include <cctype>
#include <seqan3/io/sequence_file/input.hpp>
#include <sstream>
#include <stdexcept>

namespace enzsplit {
namespace {

// The bases as the file writes them: any letter is kept (N and IUPAC's codes match no site),
// so the traits take plain characters.
struct CharacterTraits : seqan3::sequence_file_input_default_traits_dna {
  using sequence_alphabet = char;
  using sequence_legal_alphabet = char;
  template <typename Alphabet>
  using sequence_container = std::basic_string<Alphabet>;
};

// What SeqAn's reader said, with the layout it was reading, which its texts do not name. Its
// faults are runtime errors; running out of memory goes on up to the command.
template <typename Format>
std::string ReadWith(const std::string& text, std::string_view layout,
                     const std::function<void(SequenceRecord&)>& onRecord) {
  std::istringstream stream(text);
  using File = seqan3::sequence_file_input<CharacterTraits,
                                           seqan3::fields<seqan3::field::id, seqan3::field::seq>,
                                           seqan3::type_list<Format>>;
  try {
    File file{stream, Format{}};
    // The whole header, so that the topology on the LOCUS or ID line can be read.
    file.options.embl_genbank_complete_header = true;
    for (auto& record : file) {
      SequenceRecord read;
      ReadHeaderLine(record.id(), read);
      read.storage = std::move(record.sequence());
      read.bases = read.storage;
      onRecord(read);
    }
  } catch (const std::runtime_error& problem) {
    return "not readable as " + std::string(layout) + " (" + problem.what() + ")";
  }
  return "";
}

bool SameWord(std::string_view word, std::string_view wanted) {
  if (word.size() != wanted.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(word[k])) != wanted[k]) return false;
  }
  return true;
}

}  // namespace

void ReadHeaderLine(std::string_view line, SequenceRecord& record) {
  line = line.substr(0, line.find('\n'));
  // The keyword (LOCUS or ID), then words divided by blanks or, in EMBL, semicolons; a CR LF
  // line end's CR is no part of the last word.
  std::size_t at = line.find_first_of(" \t");
  bool first = true;
  while (at != std::string_view::npos && at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t;\r", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = line.find_first_of(" \t;\r", start);
    const std::string_view word = line.substr(start, end - start);
    if (first) record.name = std::string(word);
    first = false;
    if (SameWord(word, "circular")) record.circular = true;
    at = end;
  }
}

std::string ReadAnnotatedRecords(const std::string& text, AnnotatedFormat format,
                                 const std::function<void(SequenceRecord&)>& onRecord) {
  if (format == AnnotatedFormat::GenBank) {
    return ReadWith<seqan3::format_genbank>(text, "GenBank", onRecord);
  }
  return ReadWith<seqan3::format_embl>(text, "EMBL", onRecord);
}

}  // namespace enzsplit
