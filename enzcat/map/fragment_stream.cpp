/*
 * Works out where each enzyme, and each digest of several enzymes, cuts a sequence, and streams
 * the places to a sink while limiting how many hits are held at once. The constructor groups
 * enzymes whose places must be equal into classes. For each sequence, Map makes a first search; if
 * its lists were cut short, Walk searches again for one group of enzymes at a time, sized by the
 * counts from the first. WalkGroup then works out each class once per group and hands its places
 * to a visitor. Hits, masks and place lists are members reused from call to call, so an object
 * maps one sequence at a time.
 */
#include "enzcat/map/fragment_stream.h"

#include <algorithm>
#include <unordered_map>

#include "sitesearch/cuts.h"

namespace enzsplit::enzcat {
namespace {

// What makes two enzymes' places the same: the sites searched for them, and unless only the
// sites' starts are asked for, each site's cuts.
std::string ClassKey(const MapEnzymes& enzymes, const SiteSearch& search, std::size_t enzyme,
                     bool siteStarts) {
  // A site searched as number 3 with one cut pair 1 and 5 gives "3:1,5;", or just "3;" when only
  // starts count. The separators keep neighbouring numbers apart: 1,12 and 11,2 must not look
  // alike.
  std::string key;
  for (const std::uint32_t site : enzymes.enzymes[enzyme].sites) {
    key += std::to_string(search.SearchedAs(site));
    const EnzymeSite& cut = enzymes.sites[site];
    for (std::size_t k = 0; !siteStarts && k < cut.pairCount; ++k) {
      key += ':' + std::to_string(cut.pairs[k].top) + ',' + std::to_string(cut.pairs[k].bottom);
    }
    key += ';';
  }
  return key;
}

// Sorted, each place once.
void SortDistinct(std::vector<std::uint32_t>& places) {
  // Hits of a single site often come in order already, and the check then saves the sort. unique
  // drops only neighbouring equals, so the order has to be right first.
  if (!std::is_sorted(places.begin(), places.end())) std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
}

// Gives a list's room back.
template <typename T>
void Release(std::vector<T>& list) {
  // clear() would keep the capacity; swapping with an empty temporary frees it.
  std::vector<T>().swap(list);
}

}  // namespace

// Numbers the classes 0, 1, 2 in order of first appearance and sizes the lists kept per class. The
// masks are indexed by site instead.
FragmentStream::FragmentStream(const MapEnzymes& enzymes, const SiteSearch& search,
                               const ShowFilter& filter, CutSets sets, std::size_t hitsHeld)
    : enzymes_(enzymes),
      search_(search),
      filter_(filter),
      sets_(std::move(sets)),
      hitsHeld_(std::max<std::size_t>(hitsHeld, 1)),
      results_(enzymes, search),
      found_(enzymes.sites.size(), 0) {
  std::unordered_map<std::string, std::uint32_t> classes;
  for (std::size_t index = 0; index < enzymes.enzymes.size(); ++index) {
    const std::string key = ClassKey(enzymes, search, index, sets_.siteStarts);
    // The argument classes.size() is evaluated before the insertion, so a new key gets the next
    // free number; a known key keeps its old one.
    classOf_.push_back(
        classes.emplace(key, static_cast<std::uint32_t>(classes.size())).first->second);
  }
  places_.resize(classes.size());
  workedOut_.assign(classes.size(), 0);
  shown_.assign(classes.size(), 0);
  lastUse_.assign(classes.size(), 0);
  only_.assign(enzymes.sites.size(), false);
  if (sets_.eachEnzyme) {
    for (std::size_t index = 0; index < enzymes.enzymes.size(); ++index) {
      everyEnzyme_.push_back(index);
    }
  } else {
    // Only the digests' enzymes are searched.
    needed_.assign(enzymes.sites.size(), false);
  }
  // Names a digest by its enzymes, such as "EcoRI+BamHI". needed_ stays empty when every enzyme is
  // wanted, and Map then searches without a mask.
  for (const std::vector<std::size_t>& digest : sets_.digests) {
    std::string& name = digestNames_.emplace_back();
    for (const std::size_t index : digest) {
      name += (name.empty() ? "" : "+") + enzymes.enzymes[index].name;
      for (const std::uint32_t site : enzymes.enzymes[index].sites) {
        if (!needed_.empty()) needed_[search.SearchedAs(site)] = true;
      }
    }
  }
}

// Maps one sequence: single enzymes first, then the digests. bases_ and circular_ are kept because
// Walk may have to search the same sequence again.
void FragmentStream::Map(const SequenceRecord& record, bool circular, CutsSink& sink) {
  bases_ = record.bases;
  circular_ = circular;
  results_.FillFromHits(hits_, noHits_, bases_, circular, false);
  // The first search keeps a quarter of what a group holds: its lists grow as hits come, to
  // twice what they hold at worst, where a group's are made to the size counted.
  search_.Find(bases_, circular, SIZE_MAX, hits_, withHits_,
               std::max<std::size_t>(hitsHeld_ / 4, 1), needed_.empty() ? nullptr : &needed_);
  // `found` counts all hits and size() those kept, so a difference means that a list was cut
  // short.
  allHeld_ = std::none_of(withHits_.begin(), withHits_.end(), [&](std::uint32_t searched) {
    return hits_[searched].found > hits_[searched].size();
  });
  if (!allHeld_) {
    // Counted, then searched again a group at a time.
    std::fill(found_.begin(), found_.end(), 0);
    // The counts must be copied before ReleaseHits, which empties withHits_. The fill above clears
    // counts left by an earlier sequence.
    for (const std::uint32_t searched : withHits_) found_[searched] = hits_[searched].found;
    ReleaseHits();
  }
  sink.Begin(record, circular);
  // everyEnzyme_ is empty when only digests are wanted, and this walk then does nothing.
  Walk(everyEnzyme_,
       [&](std::size_t, std::size_t enzyme, const std::vector<std::uint32_t>& places, bool shown) {
         if (!shown || sink.Failed()) return;
         const std::span<const std::uint32_t> list(places);
         const auto index = static_cast<std::uint32_t>(enzyme);
         merge_.Reset({&list, 1}, {&index, 1}, enzymes_);
         sink.Write(enzymes_.enzymes[enzyme].name, merge_);
       });
  for (std::size_t digest = 0; digest < sets_.digests.size() && !sink.Failed(); ++digest) {
    WriteDigest(digest, sink);
  }
  if (!allHeld_) ReleaseHits();
}

// Merges the places of a digest's enzymes. The shown flag can be ignored, since WorkOut leaves no
// places for an enzyme that is not shown.
void FragmentStream::WriteDigest(std::size_t digest, CutsSink& sink) {
  const std::vector<std::size_t>& order = sets_.digests[digest];
  digestPlaces_.resize(order.size());
  Walk(order, [&](std::size_t k, std::size_t, const std::vector<std::uint32_t>& places, bool) {
    // Copied because WalkGroup releases a class's places after its last use, and a digest may span
    // several groups.
    digestPlaces_[k].assign(places.begin(), places.end());
  });
  lists_.clear();
  listEnzymes_.clear();
  for (std::size_t k = 0; k < order.size(); ++k) {
    lists_.emplace_back(digestPlaces_[k]);
    listEnzymes_.push_back(static_cast<std::uint32_t>(order[k]));
  }
  merge_.Reset(lists_, listEnzymes_, enzymes_);
  sink.Write(digestNames_[digest], merge_);
  // Released only after the write, since merge_ was set up on views of these lists.
  for (std::vector<std::uint32_t>& places : digestPlaces_) Release(places);
}

// Calls `visit` for each enzyme in `order`, with the hits it needs in memory. The places passed
// are valid only during the call.
template <typename Visit>
void FragmentStream::Walk(std::span<const std::size_t> order, Visit&& visit) {
  if (allHeld_) {
    WalkGroup(order, 0, order.size(), visit);
    return;
  }
  for (std::size_t first = 0; first < order.size();) {
    std::size_t taken = 0;
    const std::size_t end = GroupEnd(order, first, taken);
    // With nothing to find the search is skipped; the hit lists are still empty from the last
    // release, so the enzymes come out without hits.
    if (taken > 0) {
      search_.Find(bases_, circular_, SIZE_MAX, hits_, withHits_, SIZE_MAX, &only_);
    }
    WalkGroup(order, first, end, visit);
    ReleaseHits();
    first = end;
  }
}

// Returns the end of the longest run from `first` whose hits fit in hitsHeld_, and marks its sites
// in only_. With a limit of 100 and counts of 60, 30 and 50, the first group takes two enzymes
// (90) and the third starts the next. Sites already marked for an earlier enzyme add nothing.
std::size_t FragmentStream::GroupEnd(std::span<const std::size_t> order, std::size_t first,
                                     std::size_t& taken) {
  std::fill(only_.begin(), only_.end(), false);
  std::size_t end = first;
  for (; end < order.size(); ++end) {
    std::size_t more = 0;
    const std::vector<std::uint32_t>& sites = enzymes_.enzymes[order[end]].sites;
    for (const std::uint32_t site : sites) {
      const std::uint32_t searched = search_.SearchedAs(site);
      if (!only_[searched]) more += found_[searched];
    }
    // The first enzyme is taken whatever its count, so that Walk moves on even when one enzyme
    // alone exceeds the limit.
    if (end > first && taken + more > hitsHeld_) break;
    for (const std::uint32_t site : sites) {
      const std::uint32_t searched = search_.SearchedAs(site);
      if (!only_[searched]) {
        only_[searched] = true;
        hits_[searched].reserve(found_[searched]);
      }
    }
    taken += more;
  }
  return end;
}

template <typename Visit>
void FragmentStream::WalkGroup(std::span<const std::size_t> order, std::size_t first,
                               std::size_t end, Visit&& visit) {
  // Later positions overwrite earlier ones. For classes A, B, A the last use of A is 2: its places
  // are made at 0, reused at 2 and then freed. Every class is thus released by the end of its
  // group, and nothing stale reaches the next group or sequence.
  for (std::size_t k = first; k < end; ++k) lastUse_[classOf_[order[k]]] = k;
  for (std::size_t k = first; k < end; ++k) {
    const std::uint32_t kind = classOf_[order[k]];
    if (!workedOut_[kind]) WorkOut(order[k], kind);
    visit(k, order[k], places_[kind], shown_[kind] != 0);
    if (lastUse_[kind] == k) {
      Release(places_[kind]);
      workedOut_[kind] = 0;
    }
  }
}

// Fills places_ and shown_ for a class from any one of its enzymes, as all of them would give the
// same result. Needs that enzyme's hits in hits_.
void FragmentStream::WorkOut(std::size_t enzyme, std::uint32_t kind) {
  std::vector<std::uint32_t>& places = places_[kind];
  places.clear();
  std::size_t sitesFound = 0;
  for (const std::uint32_t site : enzymes_.enzymes[enzyme].sites) {
    sitesFound += search_.HitsOf(hits_, site).size();
  }
  workedOut_[kind] = 1;
  bool shown = sitesFound > 0;
  if (sets_.siteStarts) {
    places.reserve(sitesFound);
    for (const std::uint32_t site : enzymes_.enzymes[enzyme].sites) {
      // Hit starts count from 0 and places from 1.
      for (const SiteHit hit : search_.HitsOf(hits_, site)) places.push_back(hit.start + 1);
    }
    SortDistinct(places);
  } else if (!results_.CutKnown(enzyme)) {
    shown = false;
  } else if (filter_.Any()) {
    WorkOutFilteredCuts(enzyme, sitesFound, places, shown);
  } else {
    WorkOutCuts(enzyme, places);
  }
  shown_[kind] = shown ? 1 : 0;
}

// Keeps only the top cut of each break. Two sites, or two hits, can give the same place, hence the
// final SortDistinct.
void FragmentStream::WorkOutCuts(std::size_t enzyme, std::vector<std::uint32_t>& places) {
  Break made[2];
  for (const std::uint32_t site : enzymes_.enzymes[enzyme].sites) {
    const EnzymeSite& cut = enzymes_.sites[site];
    const EnzymeHits& hits = search_.HitsOf(hits_, site);
    places.reserve(places.size() + hits.size() * cut.pairCount);
    for (const SiteHit hit : hits) {
      const std::size_t count = BreaksOfHit(cut, hit, bases_.size(), circular_, made);
      for (std::size_t b = 0; b < count; ++b)
        places.push_back(static_cast<std::uint32_t>(made[b].top));
    }
  }
  SortDistinct(places);
}

void FragmentStream::WorkOutFilteredCuts(std::size_t enzyme, std::size_t sitesFound,
                                         std::vector<std::uint32_t>& places, bool& shown) {
  // --cuts counts breaks, not top cuts; --within and --cutting look at both strands' cuts.
  breaks_.clear();
  Break made[2];
  for (const std::uint32_t site : enzymes_.enzymes[enzyme].sites) {
    const EnzymeSite& cut = enzymes_.sites[site];
    for (const SiteHit hit : search_.HitsOf(hits_, site)) {
      const std::size_t count = BreaksOfHit(cut, hit, bases_.size(), circular_, made);
      for (std::size_t b = 0; b < count; ++b) {
        // Top in the high half and bottom in the low half, so plain integer order sorts by top,
        // then bottom. The bottom has to fit in 32 bits.
        breaks_.push_back(std::uint64_t{made[b].top} << 32 | made[b].bottom);
      }
    }
  }
  if (!std::is_sorted(breaks_.begin(), breaks_.end())) std::sort(breaks_.begin(), breaks_.end());
  breaks_.erase(std::unique(breaks_.begin(), breaks_.end()), breaks_.end());
  shown = results_.IsShownBy(enzyme, filter_, breaks_, sitesFound);
  if (!shown) return;
  places.reserve(breaks_.size());
  // Breaks 10/12, 10/14 and 20/24 count as three for the filter but give the places 10 and 20.
  // Equal tops are neighbours after the sort, so comparing with the last place is enough.
  for (const std::uint64_t made2 : breaks_) {
    const auto top = static_cast<std::uint32_t>(made2 >> 32);
    if (places.empty() || places.back() != top) places.push_back(top);
  }
  // The buffer is reused between enzymes; one with room for more than 1048576 breaks (8 MiB) is
  // given back.
  if (breaks_.capacity() > (std::size_t{1} << 20)) Release(breaks_);
}

// Frees only the lists named in withHits_ and then empties it, so a second call does nothing.
void FragmentStream::ReleaseHits() {
  for (const std::uint32_t searched : withHits_) hits_[searched].Release();
  withHits_.clear();
}

}  // namespace enzsplit::enzcat
