#include "fuzz/hit_check.h"

#include <optional>
#include <string>

namespace enzsplit::fuzz {
namespace {

// The site read on its strand from base `start` (1-based, round the origin of a circle).
bool SiteThere(std::string_view bases, std::size_t start, bool bottom, const EnzymeSite& site) {
  const std::size_t length = site.bases.size();
  for (std::size_t k = 0; k < length; ++k) {
    const BaseSet base = BaseSetOfSequenceLetter(bases[(start - 1 + k) % bases.size()]);
    const BaseSet wanted = bottom ? ComplementSet(BaseSetOfIupacLetter(site.bases[length - 1 - k]))
                                  : BaseSetOfIupacLetter(site.bases[k]);
    if (base == 0 || (base & wanted) != base) return false;
  }
  return true;
}

// A cut after base `after`, counted from 0 as the base before the first: round the origin of a
// circle; none at or past an end of a linear record.
std::optional<std::size_t> Placed(long after, std::size_t size, bool circular) {
  const auto length = static_cast<long>(size);
  if (circular) return static_cast<std::size_t>(((after - 1) % length + length) % length + 1);
  if (after < 1 || after >= length) return std::nullopt;
  return static_cast<std::size_t>(after);
}

}  // namespace

const char* HitProblem(const TsvRow& row, std::string_view bases, bool circular,
                       const EnzymeSite& site) {
  const std::size_t length = site.bases.size();
  if (const char* problem = BreakProblem(row, bases.size(), circular, length)) return problem;
  const std::size_t start = *BaseNumber(row[2]);
  const bool bottom = row[3] == "-";
  if (!SiteThere(bases, start, bottom, site)) return "the site is there on its strand";
  if (!site.cutKnown()) return row[4] == "-" ? nullptr : "a site of no known cut makes no break";
  // The pair counts from the site's first base on the strand it is read on; on the bottom
  // strand, that is the top strand's last base of the site.
  const CutPair& pair = site.pairs[0];
  const auto before = static_cast<long>(start) - 1, sites = static_cast<long>(length);
  const long top = bottom ? before + sites - pair.bottom : before + pair.top;
  const long other = bottom ? before + sites - pair.top : before + pair.bottom;
  const auto placedTop = Placed(top, bases.size(), circular);
  const auto placedBottom = Placed(other, bases.size(), circular);
  if (!placedTop || !placedBottom) {
    return row[4] == "-" ? nullptr : "a cut at or past a linear end makes no break";
  }
  if (row[4] != std::to_string(*placedTop) || row[5] != std::to_string(*placedBottom)) {
    return "the cuts are where the site's pair puts them";
  }
  return nullptr;
}

}  // namespace enzsplit::fuzz
