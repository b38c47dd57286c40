#include "enzcat/writers/map_tsv.h"

#include <algorithm>

#include "sitesearch/cuts.h"
#include "text/decimal.h"
#include "text/visible_text.h"

namespace enzsplit::enzcat {
namespace {

// A sequence name in a TSV line is cut to this many bytes.
constexpr std::size_t kLongestTsvName = 512;

// Writes a number's digits at `at`, which has room for three bytes more; the end of them.
char* WriteNumber(char* at, std::size_t value) {
  return WriteDecimal(at, value);
}

}  // namespace

std::string TsvName(const SequenceRecord& record) {
  return VisibleText(record.name).substr(0, kLongestTsvName);
}

BreaksTsv::BreaksTsv(const MapEnzymes& enzymes) : enzymes_(enzymes) {
  for (const EnzymeSite& site : enzymes.sites) {
    auto& fixed = fixedEnds_.emplace_back();
    // Where a hit's top cut lies from its first base, for each pair and strand: two hits
    // further apart than these places spread never make one break.
    long nearest = 0, furthest = 0;
    for (std::size_t pair = 0; pair < site.pairCount; ++pair) {
      const long length = static_cast<long>(site.bases.size());
      const long fromTop = site.pairs[pair].top, fromBottom = length - site.pairs[pair].bottom;
      nearest =
          pair == 0 ? std::min(fromTop, fromBottom) : std::min({nearest, fromTop, fromBottom});
      furthest =
          pair == 0 ? std::max(fromTop, fromBottom) : std::max({furthest, fromTop, fromBottom});
    }
    spread_.push_back(static_cast<std::size_t>(furthest - nearest));
    for (std::size_t pair = 0; pair < site.pairCount; ++pair) {
      const long overhang = site.pairs[pair].bottom - site.pairs[pair].top;
      longestEnds_ = std::max(longestEnds_, EndsLength({0, 0, overhang}));
      for (const bool bottom : {false, true}) {
        fixed[pair][bottom] = FixedEnds(site, pair, bottom).value_or("");
      }
    }
  }
  for (const MapEnzyme& enzyme : enzymes.enzymes) {
    const std::uint32_t firstSite = enzyme.sites[0];
    const EnzymeSite& first = enzymes.sites[firstSite];
    const auto& fixed = fixedEnds_[firstSite];
    lines_.push_back(
        {static_cast<std::uint32_t>(names_.size()),
         static_cast<std::uint32_t>(enzyme.name.size() + 1), firstSite, enzyme.sites.size() == 1,
         first.palindromic && first.pairCount <= 1,
         std::any_of(fixed.begin(), fixed.begin() + first.pairCount,
                     [](const auto& ends) { return ends[0].empty() || ends[1].empty(); })});
    names_ += enzyme.name;
    names_ += '\t';
  }
}

void BreaksTsv::Write(OutputStream& out, const SequenceRecord& record, const MapResults& results,
                      const ShowFilter& filter, std::uint32_t first, std::uint32_t end) {
  const bool filtered = filter.Any();
  std::size_t nameEnd = 0;  // of the sequence's name in prefix_, once made for the first line
  for (const std::uint32_t index : results.EnzymesWithSites()) {
    if (index < first || index >= end) continue;
    if (filtered && !results.IsShown(index, filter)) continue;
    const EnzymeLines& enzyme = lines_[index];
    // "sequence<TAB>enzyme<TAB>", the same for every line of the enzyme, then each line's own
    // columns (WriteLine). The sequence's part is made once a sequence.
    if (nameEnd == 0) {
      prefix_ = TsvName(record) + '\t';
      nameEnd = prefix_.size();
    }
    prefix_.resize(nameEnd);
    prefix_.append(names_, enzyme.nameFrom, enzyme.nameLength);
    // Hits that make the same break make one: the lines of the later ones are dropped. The
    // hits of one site come in order, and two that make one break lie within the site's
    // spread of each other: in a linear sequence, such an enzyme's lines go out as its hits are
    // read, each break checked against those of the hits just before it. Two hits of a
    // palindromic site with one pair of cuts never make one break, in a circular sequence too.
    if (enzyme.oneSite && (enzyme.distinct || !results.circular())) {
      WriteAsHitsCome(out, results, enzyme, index);
    } else {
      WriteSortedRows(out, results, index);
    }
  }
}

inline void BreaksTsv::WriteLine(OutputStream& out, std::string_view bases, std::uint32_t start,
                                 bool bottom, const Break* cut, std::uint32_t site) {
  // Written in place in the output's buffer: a number at most 20 digits, the ends at most the
  // longest overhang.
  const std::size_t longest = prefix_.size() + 80 + longestEnds_;
  char* const line = longest <= OutputStream::kBufferSize ? out.Room(longest) : nullptr;
  if (line == nullptr) line_.resize(longest);
  char* at = std::copy(prefix_.begin(), prefix_.end(), line ? line : line_.data());
  at = WriteNumber(at, std::size_t{start} + 1);
  at = std::copy_n(bottom ? "\t-\t" : "\t+\t", 3, at);
  if (cut == nullptr) {
    at = std::copy_n("-\t-\t-\n", 6, at);
  } else {
    at = WriteNumber(at, cut->top);
    *at++ = '\t';
    at = WriteNumber(at, cut->bottom);
    *at++ = '\t';
    const std::string& fixed = fixedEnds_[site][cut->pair][bottom];
    at = fixed.empty() ? WriteEnds(at, *cut, bases) : std::copy(fixed.begin(), fixed.end(), at);
    *at++ = '\n';
  }
  if (line != nullptr) {
    out.Advance(at);
  } else {
    out.Write(std::string_view(line_.data(), static_cast<std::size_t>(at - line_.data())));
  }
}

void BreaksTsv::WriteAsHitsCome(OutputStream& out, const MapResults& results,
                                const EnzymeLines& enzyme, std::uint32_t index) {
  const std::size_t size = results.size();
  const bool circular = results.circular();
  const std::string_view bases = results.bases();
  const std::uint32_t firstSite = enzyme.firstSite;
  const EnzymeSite& first = enzymes_.sites[firstSite];
  const bool cutKnown = results.CutKnown(index);
  const EnzymeHits& hits = results.HitsOfSite(firstSite);
  // A line whose ends the bases decide reads a base far from the last one's: asked for some
  // lines ahead, it is there when needed.
  const bool readsBases = cutKnown && enzyme.readsBases;
  const std::size_t spread = spread_[firstSite];
  recent_.clear();
  std::size_t oldest = 0;  // the first of recent_ within the spread of this hit
  constexpr std::size_t kAhead = 16;
  Break made[2];
  for (std::size_t k = 0; k < hits.size(); ++k) {
    if (readsBases && k + kAhead < hits.size()) {
      __builtin_prefetch(bases.data() + hits[k + kAhead].start);
    }
    const SiteHit hit = hits[k];
    const std::size_t count = cutKnown ? BreaksOfHit(first, hit, size, circular, made) : 0;
    if (count == 0) WriteLine(out, bases, hit.start, hit.bottom, nullptr, firstSite);
    for (std::size_t b = 0; b < count; ++b) {
      if (!enzyme.distinct) {
        while (oldest < recent_.size() && recent_[oldest].first + spread < hit.start) ++oldest;
        if (std::any_of(recent_.begin() + static_cast<long>(oldest), recent_.end(),
                        [&](const auto& seen) { return seen.second == made[b]; })) {
          continue;
        }
        if (oldest > 4096) {  // the breaks left behind, let go now and then
          recent_.erase(recent_.begin(), recent_.begin() + static_cast<long>(oldest));
          oldest = 0;
        }
        recent_.emplace_back(hit.start, made[b]);
      }
      WriteLine(out, bases, hit.start, hit.bottom, &made[b], firstSite);
    }
  }
}

void BreaksTsv::WriteSortedRows(OutputStream& out, const MapResults& results, std::uint32_t index) {
  const std::size_t size = results.size();
  const bool circular = results.circular();
  const bool cutKnown = results.CutKnown(index);
  Break made[2];
  rows_.clear();
  std::size_t breakRows = 0;  // rows with a break
  const std::vector<std::uint32_t>& sites = enzymes_.enzymes[index].sites;
  for (const std::uint32_t site : sites) {
    const EnzymeSite& enzymeSite = enzymes_.sites[site];
    for (const SiteHit hit : results.HitsOfSite(site)) {
      const std::size_t count = cutKnown ? BreaksOfHit(enzymeSite, hit, size, circular, made) : 0;
      if (count == 0) rows_.push_back({hit.start, hit.bottom, false, {}, site});
      for (std::size_t k = 0; k < count; ++k) {
        rows_.push_back({hit.start, hit.bottom, true, made[k], site});
        ++breakRows;
      }
    }
  }
  if (breakRows > 1) DropRepeatedBreaks();
  if (sites.size() > 1) {
    std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
      return a.start != b.start ? a.start < b.start : !a.bottom && b.bottom;
    });
  }
  for (const Row& row : rows_) {
    WriteLine(out, results.bases(), row.start, row.bottom, row.cuts ? &row.cut : nullptr, row.site);
  }
}

void BreaksTsv::DropRepeatedBreaks() {
  // Each break as one number, top cut then bottom cut, with its row: sorted by value, without a
  // look at the rows for each comparison.
  keyed_.clear();
  for (std::uint32_t k = 0; k < rows_.size(); ++k) {
    const Break& cut = rows_[k].cut;
    if (rows_[k].cuts) keyed_.emplace_back(std::uint64_t{cut.top} << 32 | cut.bottom, k);
  }
  std::sort(keyed_.begin(), keyed_.end());
  bool repeated = false;
  for (std::size_t k = 1; k < keyed_.size(); ++k) {
    if (keyed_[k].first != keyed_[k - 1].first) continue;
    // Of one break's rows the first keeps its line: equal breaks sort by row.
    rows_[keyed_[k].second].start = UINT32_MAX;
    repeated = true;
  }
  if (repeated) std::erase_if(rows_, [](const Row& row) { return row.start == UINT32_MAX; });
}

}  // namespace enzsplit::enzcat
