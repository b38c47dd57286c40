#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sitesearch/enzyme_hits.h"
#include "sitesearch/enzyme_site.h"

namespace enzsplit {

// One break of the double strand: each strand's cut as the top-strand number (1-based) of the
// base to its left ("cuts after base N"). In a circular sequence both lie within 1..size, the
// cut between the last base and the first being `size`. `overhang` is the bottom cut less the
// top cut before either was brought round the origin: above 0 a 5' overhang, below 0 a 3' one.
struct Break {
  std::size_t top = 0;
  std::size_t bottom = 0;
  long overhang = 0;
  std::uint8_t pair = 0;  // which of its site's cut pairs made it
  bool operator==(const Break& other) const { return top == other.top && bottom == other.bottom; }
};

// A break with the hit that makes it: which site of the enzyme (an index the caller gives) and
// which of its hits.
struct HitBreak {
  Break cut;
  std::uint32_t site = 0;
  std::uint32_t hit = 0;
};

// The breaks one hit of `site` makes in a sequence of `size` bases: one for each cut pair, none
// when the cut is not known. A hit read on the bottom strand is cut at the mirror of its pairs.
// In a linear sequence a break with either cut at or past an end is no break. Returns how many
// were put in `out`.
std::size_t BreaksOfHit(const EnzymeSite& site, const SiteHit& hit, std::size_t size, bool circular,
                        Break (&out)[2]);

// Adds the breaks of `hits` of `site` to `breaks`, tagged `siteTag`.
void AddBreaks(const EnzymeSite& site, std::uint32_t siteTag, const EnzymeHits& hits,
               std::size_t size, bool circular, std::vector<HitBreak>& breaks);

// Sorts breaks by place and keeps one of each: hits that make the same break (a site found on
// both strands at one place, or two sites whose cuts meet) make one. The one kept is the first
// hit's.
void KeepDistinctBreaks(std::vector<HitBreak>& breaks);

// The ends a break leaves: "blunt", or "5'" or "3'" followed by the overhang's bases as the top
// strand reads them there (BamHI "5'GATC", PstI "3'TGCA").
std::string EndsOf(const Break& cut, std::string_view bases);
// The same written at `at`, for lines written by the million: EndsLength(cut) bytes at most.
// Returns the end of what was written.
char* WriteEnds(char* at, const Break& cut, std::string_view bases);
std::size_t EndsLength(const Break& cut);

// The ends every hit of `site` read on the given strand leaves at its pair `pair`, when they are
// the same at every hit: the overhang blunt, or lying within the site on letters of one base
// each. None when the sequence's own bases decide them.
std::optional<std::string> FixedEnds(const EnzymeSite& site, std::size_t pair, bool bottom);

// The ends a pair of cuts of a site leaves, from the site's own letters (N outside it):
// "blunt", "5'GATC", "3'NN".
std::string EndsOfPair(const EnzymeSite& site, const CutPair& pair);

// One piece of a digest: its first and last base (1-based; for the piece across the origin of a
// circular sequence, first > last) and the cuts that end it, as indices into the cut list (none
// at the ends of a linear sequence).
struct Fragment {
  std::size_t length;
  std::size_t first;
  std::size_t last;
  std::optional<std::size_t> leftCut;
  std::optional<std::size_t> rightCut;
};

// The pieces that top-strand cuts after the bases `cuts` (increasing, distinct) make of a
// sequence, in sequence order (by their first base: a circular sequence's piece across the
// origin last). A circular sequence without a cut is one piece of its whole length.
std::vector<Fragment> FragmentsOf(const std::vector<std::size_t>& cuts, std::size_t size,
                                  bool circular);

// The distinct top-strand cuts of distinct breaks (as KeepDistinctBreaks leaves them), in
// increasing order.
std::vector<std::size_t> TopCuts(const std::vector<HitBreak>& breaks);

}  // namespace enzsplit
