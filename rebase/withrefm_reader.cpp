/*
 * Reads withrefm text as a state machine over single lines. Lines before the first <1> are header,
 * searched for supplier letters; after it, tagged lines fill the caller's record until a blank
 * line or the end of data completes it. One call of Next gathers one whole record, while the
 * header state, the tag state and the record count live on in the reader between calls.
 */
#include "rebase/withrefm_reader.h"

#include <cctype>

#include "rebase/rebase_site.h"
#include "rebase/rebase_text.h"
#include "text/text_input.h"
#include "text/trimmed.h"

namespace enzsplit {
namespace {

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The tag number of "<N>..." with N from 1 to 8, or 0 for an untagged line.
int TagOf(std::string_view line) {
  // "<9>" and "<10>" give 0 too, so after a <8> line they pass as more reference text.
  if (line.size() >= 3 && line[0] == '<' && line[1] >= '1' && line[1] <= '8' && line[2] == '>') {
    return line[1] - '0';
  }
  return 0;
}

constexpr unsigned kAllTags = 0x1FE;  // bits 1 to 8

}  // namespace

// The outcome of the reading is not carried over: a site that was refused, unknown or cut short
// gives an enzyme without sites.
Enzyme EnzymeOf(const RebaseRecord& record) {
  return {record.name, record.reading.sites, record.commercialSources, record.methylation};
}

WithrefmReader::Status WithrefmReader::Malformed(long line, std::string message) {
  error_ = {line, std::move(message)};
  return Status::Malformed;
}

// The header names the supplier letters after a line about commercial sources, one a line:
// blanks, the letter, blanks, the supplier's name.
void WithrefmReader::ReadHeaderLine(std::string_view line) {
  if (line.find("commercial sources") != std::string_view::npos) {
    suppliersFollow_ = true;
    return;
  }
  if (!suppliersFollow_) return;
  const std::string_view trimmed = Trimmed(line);
  // The last condition asks for an indented line: "  K  Name" gives K and "Name", while "K  Name"
  // at the line's start is passed over.
  if (trimmed.size() >= 3 && std::isupper(static_cast<unsigned char>(trimmed[0])) &&
      (trimmed[1] == ' ' || trimmed[1] == '\t') && line.front() != trimmed.front()) {
    suppliers_.push_back({trimmed[0], std::string(Trimmed(trimmed.substr(1)))});
  }
}

WithrefmReader::Status WithrefmReader::FinishRecord(RebaseRecord& record) {
  if (tagsSeen_ != kAllTags) {
    // Ends at 8 at the latest, since some bit from 1 to 8 is clear here: with <1>, <2>, <3> and
    // <5> seen, it stops at 4.
    int missing = 1;
    while (tagsSeen_ & (1u << missing)) ++missing;
    return Malformed(record.nameLine, "the record of " + record.name + " has no <" +
                                          std::to_string(missing) +
                                          "> line (every record has <1> to <8>: is the file "
                                          "cut short?)");
  }
  tagsSeen_ = 0;
  lastTag_ = 0;
  ++records_;
  return Status::Record;
}

WithrefmReader::Status WithrefmReader::AtEndOfData(long number, RebaseRecord& record) {
  // REBASE ends every line, the last one too: a last line without its end, among the records,
  // is a download that stopped inside it.
  if (!inHeader_ && !lines_.lastLineEnded()) return Malformed(number, std::string(kCutShort));
  // The last record needs no blank line after it.
  if (lastTag_ != 0) return FinishRecord(record);
  if (records_ == 0) return Malformed(0, std::string(kNoRecordsFound));
  return Status::End;
}

std::optional<WithrefmReader::Status> WithrefmReader::TakeTaggedLine(int tag, std::string_view line,
                                                                     long number,
                                                                     RebaseRecord& record) {
  if (tag == 0) {
    if (lastTag_ == 8) return std::nullopt;  // references running on
    return Malformed(
        number, lastTag_ == 0 ? "a line outside any record" : "an untagged line inside a record");
  }
  if (lastTag_ == 0 && tag != 1) return Malformed(number, "a record that does not start with <1>");
  // Equal tags are refused too, as is a <1> straight after a <8> without a blank line. A gap, say
  // <3> to <5>, passes here and is told by FinishRecord.
  if (tag <= lastTag_) {
    return Malformed(number, "tag <" + std::to_string(tag) + "> out of order after <" +
                                 std::to_string(lastTag_) + ">");
  }
  const std::string_view value = Trimmed(line.substr(3));
  switch (tag) {
    case 1:
      if (value.empty()) return Malformed(number, "a record with an empty name");
      record.name.assign(value);
      record.nameLine = number;
      // The caller may hand in the same record again, so what the previous enzyme left is cleared.
      record.site.clear();
      record.siteLength = 0;
      record.siteLine = 0;
      record.commercialSources.clear();
      record.methylation.clear();
      record.reading = {};
      break;
    case 3:
      record.site.assign(value);
      // The reader keeps a line's first 255 bytes: a longer site is known by its length.
      record.siteLength =
          lines_.fullLength() > line.size()
              ? lines_.fullLength() - static_cast<std::size_t>(value.data() - line.data())
              : value.size();
      record.siteLine = number;
      // With 300 letters after "<3>", the site keeps 252 and siteLength is 300, so the reading is
      // CutShort. A refused site does not stop the file; its outcome stays in the record.
      record.reading = ReadRebaseSite(record.site, record.siteLength);
      break;
    case 4:
      record.methylation.assign(value);
      break;
    case 7:
      record.commercialSources.assign(value);
      break;
    // The other tags count for order and completeness, but their text is not kept.
    default:
      break;
  }
  tagsSeen_ |= 1u << tag;
  lastTag_ = tag;
  return std::nullopt;
}

WithrefmReader::Status WithrefmReader::Next(RebaseRecord& record) {
  for (;;) {
    const LineReader::Status status = lines_.Next(line_);
    if (status == LineReader::Status::Failed) return Status::Failed;
    const long number = lines_.lineNumber();
    if (status == LineReader::Status::Binary) {
      return Malformed(number, NotTextReason(lines_.notText()));
    }
    if (status == LineReader::Status::EndOfData) return AtEndOfData(number, record);
    const std::string_view line = line_.view();
    if (HoldsControlByte(line)) return Malformed(number, std::string(kControlCharacter));
    const int tag = TagOf(line);
    if (inHeader_) {
      if (tag != 1) {
        ReadHeaderLine(line);
        continue;
      }
      // No continue here: this same <1> line must still be taken as the first record's start.
      inHeader_ = false;
    }
    if (IsBlank(line)) {
      if (lastTag_ != 0) return FinishRecord(record);
      continue;
    }
    if (const std::optional<Status> stop = TakeTaggedLine(tag, line, number, record)) return *stop;
  }
}

}  // namespace enzsplit
