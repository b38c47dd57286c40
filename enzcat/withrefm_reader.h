#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace enzsplit::enzcat {

// One enzyme of a REBASE "withrefm" file (format #31): the tagged lines that matter here.
struct RebaseRecord {
  std::string name;               // <1>
  long nameLine = 0;              // where <1> stands
  std::string site;               // <3>, as REBASE writes it
  long siteLine = 0;              // where <3> stands
  std::string commercialSources;  // <7>: one letter per supplier
};

struct WithrefmError {
  long line;
  std::string message;
};

struct WithrefmContents {
  std::vector<RebaseRecord> records;
  std::optional<WithrefmError> error;  // set when the file is malformed; then no records
};

// Reads the text of a withrefm file: a free-text header up to the first line that starts with
// "<1>", then records of tagged lines "<1>" to "<8>" in that order, each record ended by a
// blank line or the end; "<8>" (references) may run on over untagged lines. Lines end with LF
// or CR LF. A record without <1> or <3>, a tag out of order or repeated, an untagged line
// elsewhere in a record, or binary data (a NUL or another control byte) is an error with its
// line number.
WithrefmContents ReadWithrefm(std::string_view text);

}  // namespace enzsplit::enzcat
