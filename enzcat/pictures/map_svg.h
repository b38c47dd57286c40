#pragma once

#include <cstddef>
#include <vector>

#include "enzcat/map/map_results.h"
#include "enzcat/pictures/gel_picture.h"
#include "enzcat/pictures/plasmid_picture.h"
#include "enzcat/sources/map_enzymes.h"
#include "sequence/sequence_file.h"

namespace enzsplit::enzcat {

// What the map of a sequence shows: every cut of each enzyme `filter` shows, and the record's
// features.
MapDrawing MapDrawingOf(const SequenceRecord& record, const MapEnzymes& enzymes,
                        const MapResults& results, const ShowFilter& filter);

// The gel of a sequence's digests, a lane each.
GelDrawing GelDrawingOf(const SequenceRecord& record, const MapEnzymes& enzymes,
                        const MapResults& results,
                        const std::vector<std::vector<std::size_t>>& digests);

}  // namespace enzsplit::enzcat
