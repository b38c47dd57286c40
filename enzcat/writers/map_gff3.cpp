/*
 * Turns a record's hits into GFF3 lines sorted by position, holding about one block of features at
 * a time. Write and WriteWindow share one path: MakeLists picks the hit lists, CollectBlock makes
 * rows of the hits near a block, SortRows orders them and WriteRow prints them. A site belongs to
 * the block with its first base and a cut to the block with the base on its left, so neighbouring
 * blocks do not repeat a feature. WriteRecordLines must run first for a record, since it sets the
 * seqid_ that begins the rows.
 */
#include "enzcat/writers/map_gff3.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "enzcat/writers/track_names.h"
#include "sitesearch/cuts.h"
#include "text/decimal.h"

namespace enzsplit::enzcat {
namespace {

// Both types carry their closing tab, so WriteRow can put the start right behind them.
constexpr std::string_view kSiteType = "restriction_enzyme_recognition_site\t";
constexpr std::string_view kCutType = "restriction_enzyme_cleavage_junction\t";

char* WriteText(char* at, std::string_view text) {
  return std::copy(text.begin(), text.end(), at);
}

// The first of `hits` (in order of start) that starts at `start` or later.
std::size_t FirstFrom(const EnzymeHits& hits, std::size_t start) {
  // Binary search: the hits before low start before `start`, those from high on start at it or
  // later. When no hit is late enough the result is hits.size(), which ends the caller's loop at
  // once.
  std::size_t low = 0, high = hits.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (hits[middle].start < start) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// Calls `each` with the index of every hit that starts within bases `from` to `to` (from 0,
// both included; round the origin of a circular sequence when they pass its ends).
template <typename Each>
void ForHitsStarting(const EnzymeHits& hits, long from, long to, std::size_t size, bool circular,
                     Each each) {
  const auto length = static_cast<long>(size);
  const auto segment = [&](long low, long high) {
    for (std::size_t k = FirstFrom(hits, static_cast<std::size_t>(low));
         k < hits.size() && static_cast<long>(hits[k].start) <= high; ++k) {
      each(k);
    }
  };
  // On a linear sequence the range is clipped to its bases: -9 to 4 becomes 0 to 4, and a range
  // wholly past one end calls nothing.
  if (!circular) {
    if (std::max(from, 0L) <= std::min(to, length - 1))
      segment(std::max(from, 0L), std::min(to, length - 1));
    return;
  }
  // A range as long as the circle is walked once from base 0. Split at the origin as below, its
  // two parts could overlap and give a hit twice.
  if (to - from + 1 >= length) {
    segment(0, length - 1);
    return;
  }
  // The remainder of a negative number is negative in C++, hence the added length. On a circle of
  // 100 bases, -3 to 5 becomes low 97 and high 5, so bases 97 to 99 are walked, then 0 to 5. Hits
  // then come out of order of start, which callers must allow for.
  const long low = ((from % length) + length) % length, high = ((to % length) + length) % length;
  if (low <= high) {
    segment(low, high);
  } else {
    segment(low, length - 1);
    segment(0, high);
  }
}

}  // namespace

SitesGff3::SitesGff3(const MapEnzymes& enzymes, std::size_t blockFeatures)
    : enzymes_(enzymes), blockFeatures_(blockFeatures) {
  for (const MapEnzyme& enzyme : enzymes.enzymes) names_.push_back(Gff3Value(enzyme.name));
  for (const EnzymeSite& site : enzymes.sites) {
    const auto length = static_cast<long>(site.bases.size());
    // A cut c bases into the site lies length - c bases in when the site is read on the other
    // strand. A 6-base site cut after 7 on top and 11 on the bottom gives 7, 11, -1 and -5, so
    // nearest_ becomes -5 and furthest_ 11.
    for (std::size_t pair = 0; pair < site.pairCount; ++pair) {
      const CutPair& cuts = site.pairs[pair];
      longestEnds_ = std::max(longestEnds_, EndsLength({0, 0, cuts.bottom - cuts.top}));
      // Read on either strand: the cuts after these many bases from the hit's first.
      nearest_ =
          std::min({nearest_, cuts.top, cuts.bottom, length - cuts.top, length - cuts.bottom});
      furthest_ = std::max(
          {furthest_, cuts.top, cuts.bottom, length - cuts.top, length - cuts.bottom, length});
    }
    // A site without cut pairs skips the loop above, so its length is counted here.
    furthest_ = std::max(furthest_, length);
  }
  // Worked out once, as MadeBefore asks it for each break it is given and can then skip its
  // search. Every enzyme must have at least one site, because sites[0] is read unchecked.
  for (const MapEnzyme& enzyme : enzymes.enzymes) {
    const EnzymeSite& first = enzymes.sites[enzyme.sites[0]];
    distinct_.push_back(enzyme.sites.size() == 1 && first.palindromic && first.pairCount <= 1);
  }
}

void SitesGff3::Write(OutputStream& out, const SequenceRecord& record, const MapResults& results,
                      const ShowFilter& filter) {
  // Written before the hits are counted, so a record without hits still gets its region lines.
  WriteRecordLines(out, record, results);
  const std::size_t hits = MakeLists(results, filter);
  // This also keeps a zero out of the divisor below.
  if (hits == 0) return;
  // Blocks of about blockFeatures_ features (a hit's site and two cuts of each of its breaks,
  // three features a hit at most but for BaeI's kind): a genome's are never all held.
  const std::size_t size = results.size();
  // With 1,000,000 bases, 400,000 hits and 262,144 features a block, this gives 218,453 bases, so
  // five blocks. The lower bound of 1 keeps the loop moving when hits are very dense.
  const std::size_t block = std::max<std::size_t>(
      1, static_cast<std::size_t>(static_cast<double>(size) * static_cast<double>(blockFeatures_) /
                                  (3.0 * static_cast<double>(hits))));
  for (std::size_t first = 0; first < size && !out.failed(); first += block) {
    WriteBlock(out, results, first, std::min(size, first + block));
  }
}

// Begin must have run for the record, and windows must come in increasing order: rows are sorted
// only within a block, and site IDs are numbered as they are written.
void SitesGff3::WriteWindow(OutputStream& out, const MapResults& results, std::size_t first,
                            std::size_t last) {
  // The count takes in the hits around the window that `results` also holds, so blocks may come
  // out somewhat smaller than Write's.
  const std::size_t hits = MakeLists(results, {});
  if (hits == 0) return;
  // Blocks of about blockFeatures_ features, as Write's.
  const std::size_t block =
      std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(last - first) *
                                                        static_cast<double>(blockFeatures_) /
                                                        (3.0 * static_cast<double>(hits))));
  for (std::size_t from = first; from < last && !out.failed(); from += block) {
    WriteBlock(out, results, from, std::min(last, from + block));
  }
}

void SitesGff3::WriteBlock(OutputStream& out, const MapResults& results, std::size_t first,
                           std::size_t last) {
  CollectBlock(first, last, results);
  SortRows(first, last);
  for (const Row& row : rows_) {
    WriteRow(out, row, results);
    if (out.failed()) return;
  }
}

void SitesGff3::SortRows(std::size_t first, std::size_t last) {
  // Kind::Site is declared before Kind::Cut and false sorts before true, which puts a site before
  // a cut and + before - at the same place.
  const auto before = [](const Row& a, const Row& b) {
    return std::tie(a.start, a.end, a.kind, a.bottom, a.enzyme, a.site) <
           std::tie(b.start, b.end, b.kind, b.bottom, b.enzyme, b.site);
  };
  // Every row starts within the block's bases (a site after its first base, a cut after one
  // of its bases): counted by start, a block of sparse rows sorted as it is.
  const std::size_t bases = last - first;
  // Counting costs a step for each base, so it must be worth it: for 1,000 bases, 100 rows (limit
  // 464) go to std::sort, while 300 rows (limit 1,264) are counted.
  if (bases > 4 * rows_.size() + 64) {
    std::sort(rows_.begin(), rows_.end(), before);
    return;
  }
  // Row starts are 1-based, so start - first runs from 1 to bases, and the array needs bases + 1
  // places.
  startsAt_.assign(bases + 1, 0);
  for (const Row& row : rows_) ++startsAt_[row.start - first];
  std::uint32_t at = 0;
  // Turns the counts into the place where each start's rows begin: 0, 2, 0, 1 becomes 0, 0, 2, 2.
  for (std::uint32_t& count : startsAt_) at += std::exchange(count, at);
  sorted_.resize(rows_.size());
  // The increment moves a start's place on, so its next row lands behind this one.
  for (const Row& row : rows_) sorted_[startsAt_[row.start - first]++] = row;
  // Swapping keeps the memory of both vectors for the next block.
  rows_.swap(sorted_);
  // The rows of one start, a few of them (those of the other enzymes' sites there).
  for (std::size_t from = 0; from < rows_.size();) {
    std::size_t to = from + 1;
    while (to < rows_.size() && rows_[to].start == rows_[from].start) ++to;
    if (to - from > 1)
      std::sort(rows_.begin() + static_cast<long>(from), rows_.begin() + static_cast<long>(to),
                before);
    from = to;
  }
}

void SitesGff3::WriteRecordLines(OutputStream& out, const SequenceRecord& record,
                                 const MapResults& results) {
  const std::string seqid = Gff3Seqid(TrackName(record.name));
  // Room for 20 digits and the three bytes WriteDecimal may write past a number's end.
  char digits[32];
  const std::string_view length(
      digits, static_cast<std::size_t>(WriteDecimal(digits, results.size()) - digits));
  out.Write("##sequence-region ");
  out.Write(seqid);
  out.Write(" 1 ");
  out.Write(length);
  out.Write("\n");
  seqid_ = seqid + "\tenzcat\t";
  if (results.circular()) {
    out.Write(seqid_);
    out.Write("region\t1\t");
    out.Write(length);
    out.Write("\t.\t.\t.\tIs_circular=true\n");
  }
}

// The lists point into `results`, so they hold only while it lives unchanged, and must be made
// anew for other results.
std::size_t SitesGff3::MakeLists(const MapResults& results, const ShowFilter& filter) {
  lists_.clear();
  // UINT32_MAX marks an enzyme that has no list. MadeBefore looks up only enzymes taken from a
  // list, so it does not meet the mark.
  listsOf_.assign(enzymes_.enzymes.size(), UINT32_MAX);
  const bool filtered = filter.Any();
  std::size_t hits = 0;
  for (const std::uint32_t index : results.EnzymesWithSites()) {
    if (filtered && !results.IsShown(index, filter)) continue;
    listsOf_[index] = static_cast<std::uint32_t>(lists_.size());
    for (const std::uint32_t site : enzymes_.enzymes[index].sites) {
      lists_.push_back({&results.HitsOfSite(site), index, site});
      hits += lists_.back().hits->size();
    }
  }
  return hits;
}

void SitesGff3::CollectBlock(std::size_t first, std::size_t last, const MapResults& results) {
  rows_.clear();
  // The hits that start in the block, and those whose cuts can fall after one of its bases.
  const long from = std::min(static_cast<long>(first), static_cast<long>(first) + 1 - furthest_);
  // A cut lies between nearest_ and furthest_ bases from its hit's start. For bases 1000 to 2000
  // with nearest_ -5 and furthest_ 11, hits starting from 990 to 2005 are looked at; AddHitRows
  // then drops what falls outside the block.
  const long to = static_cast<long>(last) - nearest_;
  for (std::uint32_t list = 0; list < lists_.size(); ++list) {
    ForHitsStarting(*lists_[list].hits, from, to, results.size(), results.circular(),
                    [&](std::size_t k) { AddHitRows(list, k, first, last, results); });
  }
}

void SitesGff3::AddHitRows(std::uint32_t from, std::size_t k, std::size_t first, std::size_t last,
                           const MapResults& results) {
  const List& list = lists_[from];
  const SiteHit hit = (*list.hits)[k];
  const EnzymeSite& site = enzymes_.sites[list.site];
  // The hit may have been collected only for its cuts, so its site is tested on its own. The end
  // is not wrapped at the origin.
  if (hit.start >= first && hit.start < last) {
    const auto length = static_cast<std::uint32_t>(site.bases.size());
    rows_.push_back(
        {hit.start + 1, hit.start + length, list.enzyme, list.site, Kind::Site, hit.bottom});
  }
  Break made[2];
  const std::size_t count = BreaksOfHit(site, hit, results.size(), results.circular(), made);
  // A cut is named by the base on its left, counted from 1, so the block from 0 to 100 owns cut
  // 100 and the next one begins with cut 101.
  const auto inBlock = [&](std::size_t cut) { return cut > first && cut <= last; };
  for (std::size_t b = 0; b < count; ++b) {
    // The two cuts of a break can fall in different blocks: in one that ends at 100, a top cut at
    // 98 is written now and a bottom cut at 102 with the next. MadeBefore does not depend on the
    // block, so both blocks agree on which hit writes them.
    const bool top = inBlock(made[b].top), bottom = inBlock(made[b].bottom);
    if ((!top && !bottom) || MadeBefore(from, k, made[b], results)) continue;
    const auto at = [](std::size_t cut) { return static_cast<std::uint32_t>(cut); };
    if (top) rows_.push_back({at(made[b].top), at(made[b].top), list.enzyme, 0, Kind::Cut, false});
    if (bottom) {
      rows_.push_back({at(made[b].bottom), at(made[b].bottom), list.enzyme, 0, Kind::Cut, true});
    }
  }
}

bool SitesGff3::MadeBefore(std::uint32_t from, std::size_t k, const Break& made,
                           const MapResults& results) const {
  const std::uint32_t enzyme = lists_[from].enzyme;
  if (distinct_[enzyme]) return false;
  const SiteHit hit = (*lists_[from].hits)[k];
  // Two hits that make one break start no further apart than their cuts can lie.
  const long spread = furthest_ - nearest_;
  // CollectBlock's hits may lie outside the block already, and this search goes up to `spread`
  // further, which is why Reach() counts the spread twice.
  const auto start = static_cast<long>(hit.start);
  bool found = false;
  // An enzyme's lists lie side by side, so the first list of another enzyme ends the search.
  for (std::uint32_t list = listsOf_[enzyme]; list < lists_.size() && !found; ++list) {
    if (lists_[list].enzyme != enzyme) break;
    const EnzymeHits& hits = *lists_[list].hits;
    const EnzymeSite& site = enzymes_.sites[lists_[list].site];
    ForHitsStarting(hits, start - spread, start + spread, results.size(), results.circular(),
                    [&](std::size_t other) {
                      // Start, strand and list put an enzyme's hits in one strict order, so among
                      // hits that make the same break just one has none before it, and that one
                      // writes the cuts. Equality is the hit itself.
                      const SiteHit before = hits[other];
                      if (std::tie(before.start, before.bottom, list) >=
                          std::tie(hit.start, hit.bottom, from)) {
                        return;
                      }
                      Break theirs[2];
                      const std::size_t count =
                          BreaksOfHit(site, before, results.size(), results.circular(), theirs);
                      for (std::size_t b = 0; b < count; ++b) found |= theirs[b] == made;
                    });
  }
  return found;
}

void SitesGff3::WriteRow(OutputStream& out, const Row& row, const MapResults& results) {
  out.Write(seqid_);
  const std::string& name = names_[row.enzyme];
  // The type, two numbers, the columns up to the attributes, an ID, the name, and two breaks'
  // cuts and ends.
  const std::size_t longest = 160 + name.size() + 2 * longestEnds_;
  std::string spill;  // only for a name too long for the output's buffer
  // Room may give null, and a line over half the buffer does not ask for it; either way the line
  // is built in spill and written whole.
  char* const room = longest <= OutputStream::kBufferSize / 2 ? out.Room(longest) : nullptr;
  if (room == nullptr) spill.resize(longest);
  char* at = room ? room : spill.data();
  at = WriteText(at, row.kind == Kind::Site ? kSiteType : kCutType);
  at = WriteDecimal(at, row.start);
  *at++ = '\t';
  at = WriteDecimal(at, row.end);
  at = WriteText(at, row.bottom ? "\t.\t-\t.\t" : "\t.\t+\t.\t");
  if (row.kind == Kind::Site) {
    at = WriteText(at, "ID=site");
    // The count runs on over all records this object writes, so IDs stay distinct within the file.
    at = WriteDecimal(at, ++sites_);
    *at++ = ';';
  }
  at = WriteText(at, "Name=");
  at = WriteText(at, name);
  if (row.kind == Kind::Site) at = WriteBreaks(at, row, results);
  *at++ = '\n';
  if (room != nullptr) {
    out.Advance(at);
  } else {
    out.Write(std::string_view(spill.data(), static_cast<std::size_t>(at - spill.data())));
  }
}

char* SitesGff3::WriteBreaks(char* at, const Row& row, const MapResults& results) const {
  Break made[2];
  // The breaks are worked out again from the row, whose 1-based start goes back to a hit's 0-based
  // one, so rows need not carry them.
  const SiteHit hit{row.start - 1, row.bottom};
  const std::size_t count =
      BreaksOfHit(enzymes_.sites[row.site], hit, results.size(), results.circular(), made);
  if (count == 0) return at;
  at = WriteText(at, ";cut=");
  // The three lists run in the same order, so the k-th value of each belongs to the same break. A
  // HindIII site (A^AGCTT) at bases 11 to 16 gives cut=11 and bottom_cut=15.
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) *at++ = ',';
    at = WriteDecimal(at, made[k].top);
  }
  at = WriteText(at, ";bottom_cut=");
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) *at++ = ',';
    at = WriteDecimal(at, made[k].bottom);
  }
  at = WriteText(at, ";ends=");
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) *at++ = ',';
    at = WriteEnds(at, made[k], results.bases());
  }
  return at;
}

}  // namespace enzsplit::enzcat
