/*
 * Turns digestion results into plain drawing data: a map's shown enzymes with their cuts, or a
 * gel's lanes of fragment lengths. No SVG is written here; DrawMap later takes the map's data.
 */
#include "enzcat/pictures/map_svg.h"

#include "sitesearch/cuts.h"

namespace enzsplit::enzcat {

MapDrawing MapDrawingOf(const SequenceRecord& record, const MapEnzymes& enzymes,
                        const MapResults& results, const ShowFilter& filter) {
  MapDrawing drawing{record.name, results.size(), results.circular(), record.features, {}, {}};
  // Lets the map's note give the full count: 5 features held and 2 passed reads "5 of 7".
  drawing.featuresPassed = record.featuresPassed;
  for (std::size_t index = 0; index < enzymes.enzymes.size(); ++index) {
    if (!results.CutKnown(index) || !results.IsShown(index, filter)) continue;
    // Cuts refer to the drawing's own enzyme list, so this is read before the name is added: if
    // only enzymes 0 and 2 are shown, enzyme 2's cuts carry 1.
    const auto shown = static_cast<std::uint32_t>(drawing.enzymes.size());
    drawing.enzymes.push_back(enzymes.enzymes[index].name);
    for (const std::size_t cut : TopCuts(results.BreaksOf(index))) {
      drawing.cuts.push_back({shown, cut});
    }
  }
  return drawing;
}

GelDrawing GelDrawingOf(const SequenceRecord& record, const MapEnzymes& enzymes,
                        const MapResults& results,
                        const std::vector<std::vector<std::size_t>>& digests) {
  GelDrawing drawing{record.name, results.size(), results.circular(), {}};
  for (const std::vector<std::size_t>& digest : digests) {
    const DigestCuts cuts = CutsOfDigest(enzymes, results, digest, "+");
    GelLane lane{cuts.names, {}};
    for (const Fragment& piece : FragmentsOf(cuts.positions, results.size(), results.circular())) {
      lane.lengths.push_back(piece.length);
    }
    // Added even when it has no fragments, so lane k stays that of digests[k].
    drawing.lanes.push_back(std::move(lane));
  }
  return drawing;
}

}  // namespace enzsplit::enzcat
