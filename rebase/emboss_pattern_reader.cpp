#include "rebase/emboss_pattern_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>

#include "enzyme/whole_number.h"
#include "rebase/rebase_site.h"
#include "rebase/rebase_text.h"

namespace enzsplit {
namespace {

// The bases before a cut to the right of residue `position` (…, -2, -1, 1, 2, …): 0 for a cut
// just before the first residue.
long BasesBefore(long position) {
  return position > 0 ? position : position + 1;
}

std::string Uppercase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// What makes a pattern line's numbers contradict its pattern, or "" when they agree: the length
// is the pattern's; no cuts has no cut positions; a cut position is never 0 (residues are
// numbered ..., -1, 1, ...) nor farther than kFarthestCut; a blunt pair has its two cuts
// together. An unknown pattern ("?") has length 0.
std::string Contradiction(std::string_view pattern, const std::array<long, 7>& numbers) {
  const auto [length, cuts, blunt, c1, c2, c3, c4] = numbers;
  const long patternLength = pattern == "?" ? 0 : static_cast<long>(pattern.size());
  if (length != patternLength) {
    return "the length is " + std::to_string(length) + ", the pattern has " +
           std::to_string(patternLength) + " bases";
  }
  if (blunt != 0 && blunt != 1) return "blunt is " + std::to_string(blunt) + ", not 0 or 1";
  const std::array<long, 4> positions = {c1, c2, c3, c4};
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const bool used = static_cast<long>(k) < cuts;
    if (used && positions[k] == 0) return "cut " + std::to_string(k + 1) + " is 0";
    if (!used && positions[k] != 0) {
      return "cut " + std::to_string(k + 1) + " is given, but the line has " +
             std::to_string(cuts) + " cuts";
    }
    if (positions[k] < -kFarthestCut || positions[k] > kFarthestCut) {
      return "cut " + std::to_string(k + 1) + " is farther than " + std::to_string(kFarthestCut) +
             " bases";
    }
  }
  if (cuts == 0 && blunt != 0) return "an enzyme without cuts is blunt";
  if (cuts == 2 && (blunt == 1) != (c1 == c2)) {
    return blunt == 1 ? "blunt, but its cuts are apart" : "not blunt, but its cuts are together";
  }
  if (cuts == 4 && blunt == 1 && (c1 != c2 || c3 != c4)) return "blunt, but its cuts are apart";
  return {};
}

// Reads a pattern and its cut pairs into `record`: the model's site, shown as REBASE writes it,
// and that text as the record's site; no site known for "?".
void ReadSite(std::string_view pattern, const std::vector<CutPair>& pairs, RebaseRecord& record) {
  record.reading = {};
  if (pattern == "?") {
    record.site.assign(1, '?');  // GCC 12 at -O3 warns falsely (-Wrestrict) of = "?" here
    record.reading.outcome = SiteReading::Outcome::Unknown;
  } else {
    // EMBOSS writes the sites of enzymes no supplier sells in small letters.
    record.site = RebaseNotationOf(Uppercase(pattern), pairs);
    EnzymeSite site;
    if (MakeSite(pattern, pairs, record.site, site, record.reading.reason)) {
      record.reading.outcome = SiteReading::Outcome::Sites;
      record.reading.sites.push_back(std::move(site));
    }
  }
  record.siteLength = record.site.size();
}

// The reading of an enzyme's sites on two lines, as the withrefm file's "A,B" reads: no site
// known when either knows none, else the first refusal, else the sites of both.
void AddSites(SiteReading& reading, SiteReading&& more) {
  using Outcome = SiteReading::Outcome;
  if (reading.outcome == Outcome::Unknown) return;
  if (more.outcome == Outcome::Unknown ||
      (reading.outcome == Outcome::Sites && more.outcome == Outcome::Refused)) {
    reading = std::move(more);
    return;
  }
  if (reading.outcome != Outcome::Sites) return;
  std::move(more.sites.begin(), more.sites.end(), std::back_inserter(reading.sites));
}

}  // namespace

std::vector<CutPair> EmbossCutPairs(int cuts, long c1, long c2, long c3, long c4) {
  if (cuts == 2) return {{BasesBefore(c1), BasesBefore(c2)}};
  if (cuts == 4) return {{BasesBefore(c1), BasesBefore(c2)}, {BasesBefore(c3), BasesBefore(c4)}};
  return {};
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
    if (count == fields.size()) {
      count = fields.size() + 1;
      break;
    }
    fields[count++] = line.substr(start, end - start);
    at = end;
  }
  std::array<long, 7> numbers{};
  bool numeric = count == fields.size();
  for (std::size_t k = 0; numeric && k < numbers.size(); ++k) {
    numeric = ReadWholeNumber(fields[k + 2], numbers[k]);
  }
  const auto [length, cuts, blunt, c1, c2, c3, c4] = numbers;
  if (!numeric || (cuts != 0 && cuts != 2 && cuts != 4)) {
    error_ = {number,
              "not a line of EMBOSS's pattern file (a name, a pattern, its length, the number of "
              "cuts 0, 2 or 4, blunt or not, and four cut positions)"};
    return false;
  }
  if (const std::string contradiction = Contradiction(fields[1], numbers); !contradiction.empty()) {
    error_ = {number, "the fields contradict the pattern: " + contradiction};
    return false;
  }
  record.name.assign(fields[0]);
  if (reference_ != nullptr && !reference_->names.contains(record.name)) {
    error_ = {number, record.name + " is not listed in the reference file"};
    unlisted_ = true;
    return false;
  }
  record.nameLine = record.siteLine = number;
  ReadSite(fields[1], EmbossCutPairs(static_cast<int>(cuts), c1, c2, c3, c4), record);
  record.commercialSources.clear();
  record.methylation.clear();
  if (reference_ != nullptr) {
    if (const auto found = reference_->methylationOf.find(record.name);
        found != reference_->methylationOf.end()) {
      record.methylation = found->second;
    }
    if (const auto found = reference_->lettersOf.find(record.name);
        found != reference_->lettersOf.end()) {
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
      ended_ = true;
      if (hasPending_) {
        record = pending_;
        ++records_;
        return Status::Record;
      }
      if (records_ == 0) {
        return Malformed(0, std::string(kNoRecordsFound));
      }
      return Status::End;
    }
    // EMBOSS and REBASE end every line: a last line without its end is a download cut short,
    // even where what is left of it still reads as a line.
    if (!lines_.lastLineEnded()) {
      return Malformed(number, std::string(kCutShort));
    }
    std::string_view line = line_.view();
    // A byte order mark, as an editor may put in front, is no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (number == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    if (line.empty() || line.front() == '#' ||
        line.find_first_not_of(" \t") == std::string_view::npos) {
      continue;
    }
    if (HoldsControlByte(line)) return Malformed(number, std::string(kControlCharacter));
    RebaseRecord next;
    if (!Parse(line, number, next)) return Status::Malformed;
    if (hasPending_ && next.name == pending_.name) {
      // Another site of the same enzyme; so many that one name would hold memory without end
      // is no pattern file.
      if (pending_.site.size() + 1 + next.site.size() > kLongestTextLine) {
        return Malformed(number, "the sites of " + next.name + " are longer than " +
                                     std::to_string(kLongestTextLine) + " bytes together");
      }
      pending_.site += "," + next.site;
      pending_.siteLength = pending_.site.size();
      AddSites(pending_.reading, std::move(next.reading));
      continue;
    }
    const bool had = hasPending_;
    std::swap(pending_, next);
    hasPending_ = true;
    if (had) {
      record = std::move(next);
      ++records_;
      return Status::Record;
    }
  }
}

}  // namespace enzsplit
