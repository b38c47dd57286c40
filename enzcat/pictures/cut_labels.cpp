/*
 * Groups a map's enzymes by their identical cut places, then spends a limited number of labels on
 * the groups with the fewest places. ChooseCutLabels does the choosing; CutLabelText and
 * CutLabelTitle word one chosen label, taking enzyme indices from its group and names from the
 * drawing. All three therefore need the same drawing, its enzymes in the same order.
 */
#include "enzcat/pictures/cut_labels.h"

#include <algorithm>
#include <map>

#include "text/with_commas.h"

namespace enzsplit::enzcat {
namespace {

// Each enzyme's cut places, in increasing order; none for an enzyme that does not cut.
std::vector<std::vector<std::size_t>> PlacesOf(const MapDrawing& drawing) {
  std::vector<std::vector<std::size_t>> places(drawing.enzymes.size());
  for (const MapCut& cut : drawing.cuts) places[cut.enzyme].push_back(cut.position);
  for (std::vector<std::size_t>& list : places) {
    std::sort(list.begin(), list.end());
    // unique drops only neighbouring repeats, hence the sort first; a place left in twice would
    // count twice and part its enzyme from others cutting alike.
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  return places;
}

}  // namespace

CutLabels ChooseCutLabels(const MapDrawing& drawing, std::size_t most) {
  const std::vector<std::vector<std::size_t>> places = PlacesOf(drawing);
  CutLabels chosen;
  std::map<std::vector<std::size_t>, std::size_t> groupOf;  // by places
  std::vector<const std::vector<std::size_t>*> groupPlaces;
  for (std::uint32_t enzyme = 0; enzyme < places.size(); ++enzyme) {
    if (places[enzyme].empty()) continue;
    const auto [at, made] = groupOf.try_emplace(places[enzyme], chosen.groups.size());
    if (made) {
      chosen.groups.emplace_back();
      // A map's keys stay put as others are added, so this pointer holds while groupOf lives.
      groupPlaces.push_back(&at->first);
    }
    chosen.groups[at->second].push_back(enzyme);
  }
  std::vector<std::size_t> byCount(chosen.groups.size());
  for (std::size_t k = 0; k < byCount.size(); ++k) byCount[k] = k;
  std::stable_sort(byCount.begin(), byCount.end(), [&](std::size_t a, std::size_t b) {
    return groupPlaces[a]->size() < groupPlaces[b]->size();
  });
  std::vector<bool> labelled(chosen.groups.size(), false);
  std::size_t taken = 0;
  for (const std::size_t group : byCount) {
    // With `most` 5 and groups of 1, 3 and 4 places, the first two take 4 and the third would make
    // 8, so it gets no label. As the counts never fall along byCount, each group after a refused
    // one is refused too.
    labelled[group] = taken + groupPlaces[group]->size() <= most;
    if (!labelled[group]) continue;
    taken += groupPlaces[group]->size();
    for (const std::size_t place : *groupPlaces[group]) chosen.labels.push_back({place, group});
  }
  // Two groups can share a place, as {100} and {100, 900} do; the stable sort keeps the one with
  // fewer places first.
  std::stable_sort(chosen.labels.begin(), chosen.labels.end(),
                   [](const CutLabel& a, const CutLabel& b) { return a.position < b.position; });
  for (std::uint32_t enzyme = 0; enzyme < places.size(); ++enzyme) {
    // The empty check must come first: enzymes without cuts were never put in groupOf, and at()
    // would throw.
    if (!places[enzyme].empty() && !labelled[groupOf.at(places[enzyme])]) {
      chosen.unlabelled.push_back(drawing.enzymes[enzyme]);
    }
  }
  return chosen;
}

std::string CutLabelText(const MapDrawing& drawing, const CutLabels& labels,
                         const CutLabel& label) {
  const std::vector<std::uint32_t>& group = labels.groups[label.group];
  std::string text = drawing.enzymes[group.front()];
  if (group.size() > 1) text += ", " + drawing.enzymes[group[1]];
  if (group.size() > 2) text += " +" + std::to_string(group.size() - 2);
  return text + " (" + WithCommas(label.position) + ")";
}

std::string CutLabelTitle(const MapDrawing& drawing, const CutLabels& labels,
                          const CutLabel& label) {
  const std::vector<std::uint32_t>& group = labels.groups[label.group];
  std::string text;
  for (std::size_t k = 0; k < group.size(); ++k) {
    text += (k ? ", " : "") + drawing.enzymes[group[k]];
  }
  return text + (group.size() > 1 ? " cut after " : " cuts after ") + WithCommas(label.position);
}

}  // namespace enzsplit::enzcat
