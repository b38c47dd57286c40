/*
 * Turns the lines of an EMBOSS pattern file into REBASE records, one for each successful call of
 * Next. Parse splits and checks a line, has its cut positions rewritten by RebaseNotation and
 * looks up the supplier letters by name. Since an enzyme's further sites stand on the lines after
 * it, a record waits in pending_ until another name or the end of the data shows that it is
 * complete.
 */
#include "enzcat/emboss_pattern_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "text/control_characters.h"

namespace enzsplit::enzcat {
namespace {

// The bases before a cut to the right of residue `position` (…, -2, -1, 1, 2, …): 0 for a cut
// just before the first residue.
long BasesBefore(long position) {
  // No residue is numbered 0, so negative positions move up by one: -1 gives 0 and -2 gives -1,
  // while 5 stays 5.
  return position > 0 ? position : position + 1;
}

std::string Uppercase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

bool ToNumber(std::string_view text, long& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be a number: "12x" is refused, and so is a value too large for a long.
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string RebaseNotation(std::string_view pattern, int cuts, long c1, long c2, long c3, long c4) {
  // EMBOSS writes the sites of enzymes no supplier sells in small letters.
  std::string site = Uppercase(pattern);
  const long length = static_cast<long>(site.size());
  // GGATG, 5 long, cut at 14 and 18 gives "(9/13)" after the site; ahead of a site, a cut at -9 is
  // 8 bases back.
  const auto pair = [&](long top, long bottom, bool before) {
    // "(x/y)": bases from the site's first residue back, or from its last one on.
    const long x = before ? -BasesBefore(top) : BasesBefore(top) - length;
    const long y = before ? -BasesBefore(bottom) : BasesBefore(bottom) - length;
    return "(" + std::to_string(x) + "/" + std::to_string(y) + ")";
  };
  if (cuts == 2) {
    const long at = BasesBefore(c1);
    // A top cut within the site, its two ends included, becomes a caret: GAATTC with c1 = 1 gives
    // G^AATTC, and c2 is not written.
    if (at >= 0 && at <= length) return site.insert(static_cast<std::size_t>(at), 1, '^');
    return at < 0 ? pair(c1, c2, true) + site : site + pair(c1, c2, false);
  }
  if (cuts == 4) return pair(c1, c2, true) + site + pair(c3, c4, false);
  return site;
}

EmbossPatternReader::Status EmbossPatternReader::Malformed(long line, std::string message) {
  error_ = {line, std::move(message)};
  return Status::Malformed;
}

bool EmbossPatternReader::Parse(std::string_view line, long number, RebaseRecord& record) {
  std::array<std::string_view, 9> fields;
  std::size_t count = 0;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    // A tenth field pushes count past 9, so the line is refused instead of being read without its
    // tail.
    if (count == fields.size()) {
      count = fields.size() + 1;
      break;
    }
    fields[count++] = line.substr(start, end - start);
    at = end;
  }
  std::array<long, 7> numbers{};
  // The numbers follow the name and the pattern: index 1 is the number of cuts, 3 to 6 are the
  // positions. With a wrong field count they all stay 0, and only `numeric` refuses the line.
  bool numeric = count == fields.size();
  for (std::size_t k = 0; numeric && k < numbers.size(); ++k) {
    numeric = ToNumber(fields[k + 2], numbers[k]);
  }
  const long cuts = numbers[1];
  if (!numeric || (cuts != 0 && cuts != 2 && cuts != 4)) {
    error_ = {number,
              "not a line of EMBOSS's pattern file (a name, a pattern, its length, the number of "
              "cuts 0, 2 or 4, blunt or not, and four cut positions)"};
    return false;
  }
  record.name.assign(fields[0]);
  record.nameLine = record.siteLine = number;
  record.site = fields[1] == "?" ? "?"
                                 : RebaseNotation(fields[1], static_cast<int>(cuts), numbers[3],
                                                  numbers[4], numbers[5], numbers[6]);
  record.siteLength = record.site.size();
  record.commercialSources.clear();
  // Without a map, or for a name the map lacks, the sources stay empty.
  if (suppliersOf_ != nullptr) {
    if (const auto found = suppliersOf_->find(record.name); found != suppliersOf_->end()) {
      record.commercialSources = found->second;
    }
  }
  return true;
}

EmbossPatternReader::Status EmbossPatternReader::Next(RebaseRecord& record) {
  if (ended_) return Status::End;
  for (;;) {
    const LineReader::Status status = lines_.Next(line_);
    if (status == LineReader::Status::Failed) return Status::Failed;
    const long number = lines_.lineNumber();
    if (status == LineReader::Status::Binary) {
      return Malformed(number, NotTextReason(lines_.notText()));
    }
    if (status == LineReader::Status::EndOfData) {
      // No further name will release the last record, so it goes out here; ended_ makes the next
      // call return End without reading again.
      ended_ = true;
      if (hasPending_) {
        record = pending_;
        ++records_;
        return Status::Record;
      }
      if (records_ == 0) {
        return Malformed(0,
                         "no REBASE records found: is this the withrefm file (format #31) or "
                         "EMBOSS's pattern file (embossre.enz, emboss_e.NNN)?");
      }
      return Status::End;
    }
    // EMBOSS and REBASE end every line: a last line without its end is a download cut short,
    // even where what is left of it still reads as a line.
    if (!lines_.lastLineEnded()) {
      return Malformed(number, "the last line has no line end: the file is cut short");
    }
    const std::string_view line = line_.view();
    if (line.empty() || line.front() == '#' ||
        line.find_first_not_of(" \t") == std::string_view::npos) {
      continue;
    }
    // As in a withrefm file: a C0 control other than a tab, or DEL, is no text.
    if (std::any_of(line.begin(), line.end(),
                    [](char c) { return IsControlByte(c) && c != '\t'; })) {
      return Malformed(number, "binary data (a control character)");
    }
    RebaseRecord next;
    if (!Parse(line, number, next)) return Status::Malformed;
    // Only neighbouring lines are joined: a name met again after another enzyme starts a new
    // record.
    if (hasPending_ && next.name == pending_.name) {
      // Another site of the same enzyme.
      pending_.site += "," + next.site;
      pending_.siteLength = pending_.site.size();
      continue;
    }
    const bool had = hasPending_;
    // After the swap `next` holds the former pending record. For the first name that is an empty
    // one, so the loop reads on.
    std::swap(pending_, next);
    hasPending_ = true;
    if (had) {
      record = std::move(next);
      ++records_;
      return Status::Record;
    }
  }
}

}  // namespace enzsplit::enzcat
