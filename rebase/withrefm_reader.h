#pragma once

#include <optional>
#include <string>
#include <vector>

#include "enzyme/enzyme.h"
#include "text/line_reader.h"
#include "text/source_reader.h"
#include "text/text_input.h"

namespace enzsplit {

// One enzyme of a REBASE "withrefm" file (format #31): the tagged lines that matter here.
struct RebaseRecord {
  std::string name;               // <1>
  long nameLine = 0;              // where <1> stands
  std::string site;               // <3>, as REBASE writes it (its first 250 or so bytes)
  long siteLine = 0;              // where <3> stands
  std::string commercialSources;  // <7>: one letter per supplier
  std::size_t siteLength = 0;     // the whole <3> value's length, kept or not
  std::string methylation;        // <4>: the bases the enzyme's methylase marks, and how
  // <3> read into the enzyme model as the record is read (ReadRebaseSite): what every command
  // takes. `site` stays REBASE's own text, quoted where a message names it.
  SiteReading reading{};
};

// The enzyme model of a record whose sites were read: its name, sites, suppliers and methylation.
Enzyme EnzymeOf(const RebaseRecord& record);

// A supplier letter of the <7> field, as the file's header lists it.
struct Supplier {
  char letter;
  std::string name;
};

struct WithrefmError {
  long line;  // 0 when the fault is the file as a whole
  std::string message;
};

// Reads a withrefm file one record at a time, holding only the record being read, so its memory
// does not grow with the file. The layout: a free-text header up to the first line that starts
// with "<1>" (it lists the supplier letters after a line about commercial sources), then records
// of the tagged lines "<1>" to "<8>", all eight in that order in every record, each record ended
// by a blank line or the end; "<8>" (references) may run on over untagged lines. Malformed, with
// a line number: a missing, repeated or out-of-order tag (a file cut short ends inside a record),
// an untagged line elsewhere, an empty name, binary data (a control byte other than a tab, a
// line longer than kLongestTextLine, or a Ctrl-Z before the end), a last line without its line
// end (a download cut short), and a file without any record.
class WithrefmReader {
 public:
  enum class Status { Record, End, Malformed, Failed };

  explicit WithrefmReader(SourceReader& source)
      : lines_(source, kLongestTextLine, LineReader::CtrlZ::Binary) {}

  // The next record into `record`. After Malformed, error() tells why; after Failed, the
  // source's failure() does.
  Status Next(RebaseRecord& record);

  const WithrefmError& error() const { return error_; }
  // The suppliers the header lists; complete once the first record has been read.
  const std::vector<Supplier>& suppliers() const { return suppliers_; }

 private:
  Status Malformed(long line, std::string message);
  Status FinishRecord(RebaseRecord& record);
  void ReadHeaderLine(std::string_view line);
  // At the end of the data: the last record, the end, or what is wrong with how the file ends.
  Status AtEndOfData(long number, RebaseRecord& record);
  // Takes a tagged line of a record into `record`; nothing, or Malformed when the tag is out of
  // place or its value is wrong.
  std::optional<Status> TakeTaggedLine(int tag, std::string_view line, long number,
                                       RebaseRecord& record);

  LineReader lines_;
  ReadBuffer line_;
  bool inHeader_ = true;
  bool suppliersFollow_ = false;
  unsigned tagsSeen_ = 0;  // bit k: tag <k> seen in the record being read
  int lastTag_ = 0;        // 0: between records
  long records_ = 0;
  WithrefmError error_{0, {}};
  std::vector<Supplier> suppliers_;
};

}  // namespace enzsplit
