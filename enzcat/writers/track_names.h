#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace enzsplit::enzcat {

// A record's name as genome browsers and track files name a chromosome: its first word, up to a
// blank or a control character, as FASTA tools name a sequence by its header's first word (a
// FASTA record's name already is one; a plain file's name may hold blanks), with a control
// character or a byte the locale does not read made visible. Empty when the name begins with a
// blank: no line of a track can name such a sequence.
std::string TrackName(std::string_view name);

// The records' names in one BED or GFF3 file: each names one sequence, which a record without a
// name cannot be, nor a second record of a name (GFF3 refuses a second sequence-region of it,
// and BED's readers would take both records for one chromosome).
class TrackNames {
 public:
  // Why the record named `name` cannot be written in `format` ("BED", "GFF3"); "" when it can,
  // its name then kept.
  std::string Take(std::string_view name, std::string_view format);

 private:
  std::unordered_set<std::string> taken_;
};

// Text as GFF3's column 1 writes a sequence's name: every character but a letter, a digit and
// . : ^ * $ @ ! + _ ? - | percent-encoded ("%20" for a blank).
std::string Gff3Seqid(std::string_view name);

// Text as a GFF3 attribute's value writes it: ; = & , and % percent-encoded, as are tabs, line
// ends and every other control character.
std::string Gff3Value(std::string_view text);

}  // namespace enzsplit::enzcat
