#include "enzcat/commands/map_record.h"

#include <algorithm>

namespace enzsplit::enzcat {
namespace {

// Whether the search found hits it did not keep, past the `hitsHeld` it holds at most.
bool HitsLeftOut(const std::vector<EnzymeHits>& hits, const std::vector<std::uint32_t>& withHits) {
  return std::any_of(withHits.begin(), withHits.end(), [&](std::uint32_t searched) {
    return !hits[searched].more && hits[searched].found > hits[searched].size();
  });
}

}  // namespace

RecordMapper::RecordMapper(const MapOptions& options, const MapEnzymes& enzymes,
                           const SiteSearch& search,
                           const std::vector<std::vector<std::size_t>>& digests, std::size_t cap)
    : options_(options),
      enzymes_(enzymes),
      search_(search),
      digests_(digests),
      cap_(cap),
      choices_{options.filter, options.fragments, options.picture, digests,
               options.enzymes.suppliers},
      report_(choices_, enzymes),
      breaksTsv_(enzymes),
      results_(enzymes, search),
      fragmentsTsv_(options.tsv && (options.fragments || !digests.empty())),
      needBreaks_(!options.tsv || fragmentsTsv_ || options.filter.Any()) {}

std::string_view RecordMapper::Header() const {
  if (!options_.tsv) return {};
  return fragmentsTsv_ ? kFragmentsHeader : kBreaksHeader;
}

std::size_t RecordMapper::HitsHeldFor(std::size_t size) const {
  // In proportion to the record, so that one long record is searched once as its bases in many
  // records are: at four bytes a hit, as many bytes again as the record's bases at most.
  return std::max(options_.hitsHeld, size / kBasesPerHitHeld);
}

std::size_t RecordMapper::Search(const SequenceRecord& record, bool circular) {
  const std::size_t ambiguousBases =
      search_.Find(record.bases, circular, cap_, hits_, withHits_, SIZE_MAX);
  results_.FillFromHits(hits_, withHits_, record.bases, circular, needBreaks_);
  return ambiguousBases;
}

void RecordMapper::Write(OutputStream& out, const SequenceRecord& record, bool circular) {
  // Every break as TSV goes out an enzyme at a time, and needs only the hits of the enzymes
  // written together: past the hits held, the search is made again for as many enzymes at a
  // time as that holds.
  const bool allBreaks = options_.tsv && !needBreaks_;
  const std::size_t hitsHeld = allBreaks ? HitsHeldFor(record.bases.size()) : SIZE_MAX;
  const std::size_t ambiguousBases =
      search_.Find(record.bases, circular, cap_, hits_, withHits_, hitsHeld);
  if (allBreaks && HitsLeftOut(hits_, withHits_)) {
    WriteBreaksInGroups(out, record, circular, hitsHeld);
    return;
  }
  results_.FillFromHits(hits_, withHits_, record.bases, circular, needBreaks_);
  if (!options_.tsv) {
    report_.Write(out, record, ambiguousBases, results_);
  } else if (fragmentsTsv_) {
    WriteFragmentsTsv(out, record, enzymes_, results_, options_.filter, options_.fragments,
                      digests_);
  } else {
    breaksTsv_.Write(out, record, results_, options_.filter);
  }
}

// Writes the TSV of every break of a record whose hits are more than `hitsHeld`: the enzymes in
// their order, as many at a time as `hitsHeld` holds by the hits counted (at least one), each
// group's sites searched again. A group's lists are let go before the next.
void RecordMapper::WriteBreaksInGroups(OutputStream& out, const SequenceRecord& record,
                                       bool circular, std::size_t hitsHeld) {
  std::vector<std::size_t> found(enzymes_.sites.size(), 0);
  for (const std::uint32_t searched : withHits_) found[searched] = hits_[searched].found;
  const auto release = [&] {
    for (const std::uint32_t searched : withHits_) hits_[searched].Release();
  };
  release();
  std::vector<bool> only(enzymes_.sites.size());
  const auto count = static_cast<std::uint32_t>(enzymes_.enzymes.size());
  for (std::uint32_t first = 0; first < count && !out.failed();) {
    std::fill(only.begin(), only.end(), false);
    std::size_t taken = 0;
    std::uint32_t end = first;
    for (; end < count; ++end) {
      std::size_t more = 0;
      for (const std::uint32_t site : enzymes_.enzymes[end].sites) {
        const std::uint32_t searched = search_.SearchedAs(site);
        if (!only[searched]) more += found[searched];
      }
      if (end > first && taken + more > hitsHeld) break;
      for (const std::uint32_t site : enzymes_.enzymes[end].sites) {
        const std::uint32_t searched = search_.SearchedAs(site);
        if (!only[searched]) {
          only[searched] = true;
          hits_[searched].reserve(std::min(found[searched], cap_));
        }
      }
      taken += more;
    }
    // Enzymes without hits have no lines: no pass for a group of them alone.
    if (taken == 0) {
      first = end;
      continue;
    }
    search_.Find(record.bases, circular, cap_, hits_, withHits_, SIZE_MAX, &only);
    results_.FillFromHits(hits_, withHits_, record.bases, circular, false);
    breaksTsv_.Write(out, record, results_, {}, first, end);
    release();
    first = end;
  }
}

}  // namespace enzsplit::enzcat
