#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/map/map_results.h"
#include "enzcat/sources/map_enzymes.h"
#include "enzcat/writers/map_gff3.h"
#include "enzcat/writers/map_text.h"

namespace enzsplit::enzcat {

// The most hits map holds at once for the TSV of every break, 8,388,608: 32 MiB at four bytes
// each (and a bit for the strand). A genome's millions of hits are written a group of enzymes at
// a time rather than all held.
inline constexpr std::size_t kHitsHeld = std::size_t{8} << 20;
// A longer record holds a hit for every four of its bases: at four bytes a hit (and a bit for
// its strand), as many bytes again as its bases, so that it is searched once as the same bases in
// many records are, not again for each group of kHitsHeld.
inline constexpr std::size_t kBasesPerHitHeld = 4;

// Pieces of a long record of 4 MiB of bases at least: a piece is searched in some 10 ms.
inline constexpr std::size_t kPieceBases = std::size_t{4} << 20;

struct MapOptions {
  EnzymeChoice enzymes;
  std::vector<std::string> sequences;
  ShowFilter filter;  // --cuts, --within
  bool fragments = false;
  bool summary = false;  // --summary: a TSV line per sequence and enzyme, and per digest
  bool picture = false;
  std::optional<ListOrder> order;  // --order: the text report's enzymes by their first cut
  bool tsv = false;
  bool svg = false;     // a picture: the map of each sequence, or with --digest its gel
  bool bed = false;     // each site as BED6, or with --digest its fragments
  bool gff3 = false;    // each site and cut as GFF3
  bool juicer = false;  // --format juicer: Juicer's restriction-site file of a digest
  // --length MIN-MAX: only the fragments of MIN to MAX bases; --flanked-by A,B: only those
  // with one end cut by A and the other by B.
  std::optional<std::pair<std::size_t, std::size_t>> length;
  std::vector<std::string> flankedBy;
  // -o OUT: the output goes there, replaced only once the run has mapped every record.
  std::optional<std::string> output;
  // Each --digest A,B,...: the fragments of these enzymes cut together, a lane of a gel.
  std::vector<std::vector<std::string>> digests;
  enum class Topology { AsTheFileSays, Circular, Linear } topology = Topology::AsTheFileSays;
  std::size_t hitsHeld = kHitsHeld;
  std::size_t gff3BlockFeatures = kGff3BlockFeatures;  // about, in a block of GFF3's features
  // --threads (-j): the threads that map records; 0 for the cores the process may use.
  std::size_t threads = 0;
  // With threads, a record of at least twice this many bases is searched in pieces of at least
  // this many, a thread each (ENZCAT_PIECE_BASES, for tests: pieces of a few bases).
  std::size_t pieceBases = kPieceBases;
};

// `enzcat map ENZYMES SEQUENCE...`: where the enzymes cut each sequence. Returns the exit
// status: 0 mapped, 1 mapped but entries were left out or differ from REBASE (told on standard
// error), 2 a file or a record cannot be read or mapped, a --digest name is not among the
// enzymes or its cut is not known, or standard output cannot be written.
int RunMap(const CommandIo& io, const MapOptions& options);

// The command line of map (its arguments after "map") into `options`: nothing when RunMap is to
// follow, else the exit status (--help's, or a usage error's, told).
std::optional<int> ReadMapCommandLine(const CommandIo& io,
                                      const std::vector<std::string>& arguments,
                                      MapOptions& options);

// `enzcat map [OPTION]... ENZYMES SEQUENCE...`: its command line, then RunMap; the exit status.
int MapCommand(const CommandIo& io, const std::vector<std::string>& arguments);

}  // namespace enzsplit::enzcat
