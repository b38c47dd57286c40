/*
 * Merges increasing lists of places into one increasing run, gathering at each place the enzymes
 * that share it. Reset orders the lists and puts every cursor at its start, and Next moves the
 * cursors on. First and Last read only the ends of the lists, so they may be called midway without
 * disturbing the run.
 */
#include "enzcat/map/merged_cuts.h"

#include <algorithm>

namespace enzsplit::enzcat {

void MergedCuts::Reset(std::span<const std::span<const std::uint32_t>> lists,
                       std::span<const std::uint32_t> enzymes, const MapEnzymes& all) {
  lists_.clear();
  for (std::size_t k = 0; k < lists.size(); ++k) lists_.push_back({lists[k], enzymes[k]});
  // The enzymes of one place are named in order of name, whatever order the digest gives: a
  // digest's few lists put in place one by one, without the room a library sort may take.
  for (std::size_t k = 1; k < lists_.size(); ++k) {
    for (std::size_t j = k;
         j > 0 && all.enzymes[lists_[j].enzyme].name < all.enzymes[lists_[j - 1].enzyme].name;
         --j) {
      std::swap(lists_[j], lists_[j - 1]);
    }
  }
  at_.assign(lists_.size(), 0);
}

bool MergedCuts::Next(std::uint32_t& place, std::vector<std::uint32_t>& makers) {
  makers.clear();
  bool any = false;
  for (std::size_t k = 0; k < lists_.size(); ++k) {
    if (at_[k] == lists_[k].places.size()) continue;
    const std::uint32_t here = lists_[k].places[at_[k]];
    if (any && here > place) continue;
    // A smaller place drops the enzymes gathered for the larger one; an equal place adds to them.
    if (!any || here < place) makers.clear();
    place = here;
    any = true;
    makers.push_back(lists_[k].enzyme);
  }
  if (!any) return false;
  // The smallest place is known only after all lists are seen, hence a second pass. Every list
  // standing there moves on, so a shared place comes once: {5, 9} and {5, 7} give 5 with both
  // enzymes, then 7, then 9.
  for (std::size_t k = 0; k < lists_.size(); ++k) {
    if (at_[k] < lists_[k].places.size() && lists_[k].places[at_[k]] == place) ++at_[k];
  }
  return true;
}

bool MergedCuts::First(std::uint32_t& place, std::vector<std::uint32_t>& makers) const {
  makers.clear();
  bool any = false;
  for (const List& list : lists_) {
    if (list.places.empty() || (any && list.places.front() > place)) continue;
    if (!any || list.places.front() < place) makers.clear();
    place = list.places.front();
    any = true;
    makers.push_back(list.enzyme);
  }
  return any;
}

bool MergedCuts::Last(std::uint32_t& place, std::vector<std::uint32_t>& makers) const {
  makers.clear();
  bool any = false;
  for (const List& list : lists_) {
    if (list.places.empty() || (any && list.places.back() < place)) continue;
    if (!any || list.places.back() > place) makers.clear();
    place = list.places.back();
    any = true;
    makers.push_back(list.enzyme);
  }
  return any;
}

}  // namespace enzsplit::enzcat
