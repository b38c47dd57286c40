/*
 * Writes the summary's lines by reducing hits to distinct breaks and breaks to fragment sizes. For
 * an enzyme, BreaksOf gives its breaks in order of place, their top cuts go through a
 * FragmentCount, and WriteLine prints the totals. A digest merges its enzymes' breaks first and
 * then takes the same way. The break lists and the line's text are members reused from call to
 * call, and prefix_ must be set before WriteLine runs.
 */
#include "enzcat/writers/map_summary.h"

#include <algorithm>

#include "sitesearch/cuts.h"
#include "text/visible_text.h"

namespace enzsplit::enzcat {
namespace {

// A sequence name in a summary line is cut to this many bytes, as in map's other TSV.
constexpr std::size_t kLongestTsvName = 512;

void AppendNumber(std::string& line, std::size_t value) {
  line += std::to_string(value);
}

}  // namespace

// Cuts must not decrease, or the unsigned difference below would wrap. In 100 bases, cuts after
// 30, 30 and 70 give a linear sequence pieces of 30 and 40 here and 30 in Finish; a circle gets 40
// here and 100 - 70 + 30 = 60 in Finish.
void FragmentCount::Cut(std::size_t after) {
  // last_ starts at 0, so without the test of cuts_ a first cut after base 0 would pass for a
  // repeat.
  if (cuts_ > 0 && after == last_) return;
  if (cuts_ == 0) {
    first_ = after;
    // A circle's first cut closes no piece yet, as the piece to its left begins at the last cut.
    if (!circular_) Piece(after);
  } else {
    Piece(after - last_);
  }
  last_ = after;
  ++cuts_;
}

FragmentCount::Counts FragmentCount::Finish() const {
  // An uncut sequence is one piece of full length, circular or not.
  if (cuts_ == 0) return {1, size_, size_};
  FragmentCount last = *this;
  // A circle's last piece runs from the last cut round to the first; a line's to its end.
  last.Piece(circular_ ? size_ - last_ + first_ : size_ - last_);
  return {circular_ ? cuts_ : cuts_ + 1, last.shortest_, last.longest_};
}

std::size_t SummaryTsv::SitesOf(const MapResults& results, std::size_t index) const {
  std::size_t sites = 0;
  for (const std::uint32_t site : enzymes_.enzymes[index].sites) {
    sites += results.HitsOfSite(site).size();
  }
  return sites;
}

// The result is the member breaks_, which the next call overwrites, so a caller that needs several
// enzymes' breaks must copy them.
const std::vector<std::uint64_t>& SummaryTsv::BreaksOf(const MapResults& results, std::size_t index,
                                                       bool breaksHeld) {
  breaks_.clear();
  const auto keep = [&](const Break& made) {
    // With the top cut in the high 32 bits, plain number order is order by top cut, then bottom
    // cut, and a shift by 32 gives the top cut back. Both cuts must fit in 32 bits.
    breaks_.push_back(std::uint64_t{made.top} << 32 | made.bottom);
  };
  if (breaksHeld) {
    // Held breaks are taken as they stand, so the results must already have them distinct and in
    // order.
    for (const HitBreak& made : results.BreaksOf(index)) keep(made.cut);
    return breaks_;
  }
  // As many as the hits can make, so that the list does not grow twice its size on the way.
  std::size_t most = 0;
  for (const std::uint32_t site : enzymes_.enzymes[index].sites) {
    most += results.HitsOfSite(site).size() * enzymes_.sites[site].pairCount;
  }
  breaks_.reserve(most);
  Break made[2];
  for (const std::uint32_t site : enzymes_.enzymes[index].sites) {
    const EnzymeSite& enzymeSite = enzymes_.sites[site];
    for (const SiteHit hit : results.HitsOfSite(site)) {
      const std::size_t count =
          BreaksOfHit(enzymeSite, hit, results.size(), results.circular(), made);
      for (std::size_t k = 0; k < count; ++k) keep(made[k]);
    }
  }
  // Hits that make one break make it once.
  if (!std::is_sorted(breaks_.begin(), breaks_.end())) std::sort(breaks_.begin(), breaks_.end());
  // std::unique drops only equal neighbours, so it relies on the order made just before.
  breaks_.erase(std::unique(breaks_.begin(), breaks_.end()), breaks_.end());
  return breaks_;
}

void SummaryTsv::WriteLine(OutputStream& out, std::string_view enzyme, std::size_t sites,
                           const std::size_t* breaks, const FragmentCount* pieces) {
  line_ = prefix_;
  line_ += enzyme;
  line_ += '\t';
  AppendNumber(line_, sites);
  // Without known cuts the site count still stands, and the four other columns get a dash.
  if (breaks == nullptr || pieces == nullptr) {
    line_ += "\t-\t-\t-\t-\n";
  } else {
    const FragmentCount::Counts counts = pieces->Finish();
    for (const std::size_t value : {*breaks, counts.fragments, counts.shortest, counts.longest}) {
      line_ += '\t';
      AppendNumber(line_, value);
    }
    line_ += '\n';
  }
  out.Write(line_);
}

void SummaryTsv::WriteEnzymes(OutputStream& out, const SequenceRecord& record,
                              const MapResults& results, const ShowFilter& filter, bool breaksHeld,
                              std::uint32_t first, std::uint32_t end) {
  // Shortened after VisibleText, so the limit holds for the bytes written.
  prefix_ = VisibleText(record.name).substr(0, kLongestTsvName) + '\t';
  const bool filtered = filter.Any();
  // Brings the default UINT32_MAX, or a group that runs past the last enzyme, down to the number
  // of enzymes.
  end = std::min<std::uint32_t>(end, static_cast<std::uint32_t>(enzymes_.enzymes.size()));
  for (std::size_t index = first; index < end; ++index) {
    if (filtered && !results.IsShown(index, filter)) continue;
    const std::size_t sites = SitesOf(results, index);
    if (!results.CutKnown(index)) {
      WriteLine(out, enzymes_.enzymes[index].name, sites, nullptr, nullptr);
      continue;
    }
    FragmentCount pieces(results.size(), results.circular());
    const std::vector<std::uint64_t>& breaks = BreaksOf(results, index, breaksHeld);
    // Breaks with the same top cut but different bottom cuts count as two breaks and still make
    // one cut here, so the fragments need not follow from the breaks column.
    for (const std::uint64_t made : breaks) pieces.Cut(made >> 32);
    const std::size_t count = breaks.size();
    WriteLine(out, enzymes_.enzymes[index].name, sites, &count, &pieces);
  }
}

void SummaryTsv::WriteDigest(OutputStream& out, const SequenceRecord& record,
                             const MapResults& results, bool breaksHeld,
                             const std::vector<std::size_t>& digest) {
  prefix_ = VisibleText(record.name).substr(0, kLongestTsvName) + '\t';
  std::string names;
  std::size_t sites = 0;
  digestBreaks_.clear();
  for (const std::size_t index : digest) {
    names += (names.empty() ? "" : "+") + enzymes_.enzymes[index].name;
    // Sites are added up, not merged: two enzymes with the same 5 sites and cuts give 10 sites but
    // 5 breaks.
    sites += SitesOf(results, index);
    const std::vector<std::uint64_t>& breaks = BreaksOf(results, index, breaksHeld);
    digestBreaks_.insert(digestBreaks_.end(), breaks.begin(), breaks.end());
  }
  // Two enzymes of a digest that make one break (isoschizomers) make it once.
  std::sort(digestBreaks_.begin(), digestBreaks_.end());
  digestBreaks_.erase(std::unique(digestBreaks_.begin(), digestBreaks_.end()), digestBreaks_.end());
  FragmentCount pieces(results.size(), results.circular());
  for (const std::uint64_t made : digestBreaks_) pieces.Cut(made >> 32);
  const std::size_t count = digestBreaks_.size();
  WriteLine(out, names, sites, &count, &pieces);
}

}  // namespace enzsplit::enzcat
