#pragma once

#include <cstddef>
#include <vector>

#include "enzcat/gel_picture.h"
#include "enzcat/map_enzymes.h"
#include "enzcat/map_results.h"
#include "enzcat/plasmid_picture.h"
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
