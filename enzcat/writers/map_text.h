#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/map/map_results.h"
#include "enzcat/sources/map_enzymes.h"
#include "sequence/sequence_file.h"

namespace enzsplit::enzcat {

// --order: the text report's enzymes as ENZYMES has them (the default), or by their first cut,
// as a cloning site reads from left to right.
enum class ListOrder { Catalogue, Position };

// What the text a person reads shows besides each enzyme's cuts.
struct TextChoices {
  ShowFilter filter;
  bool fragments = false;  // each enzyme's fragment lengths
  bool picture = false;    // a ruler and a line of cuts per enzyme
  // Each digest's enzymes, cut together, by index.
  std::vector<std::vector<std::size_t>> digests;
  // --supplier's letters: the suppliers named at the end are those asked for (all when none).
  std::string suppliers;
  // --order, when given: given at all, it asks for the enzymes' listing.
  std::optional<ListOrder> order;
  // ENZYMES is REBASE's file itself, not a catalogue that --rebase gives its cuts: with
  // --digest, the digests alone are shown unless an option asks for the enzymes' sites.
  bool enzymesAreRebase = false;
};

// The text a person reads, one sequence at a time.
class TextReport {
 public:
  TextReport(const TextChoices& choices, const MapEnzymes& enzymes);

  // The report of one record; `ambiguousBases`: its letters other than A, C, G and T, as the
  // search counted them.
  void Write(OutputStream& out, const SequenceRecord& record, std::size_t ambiguousBases,
             const MapResults& results);

 private:
  // The enzymes in the order --order asks for, into order_.
  void PutInOrder(const MapResults& results);
  // Where the cut after base `cut` comes as the report reads the sequence: from a region's
  // first base when the region runs round the origin, else from base 1.
  std::size_t ReadingPlace(std::size_t cut, std::size_t size) const;
  void WriteEnzyme(OutputStream& out, std::size_t index, const MapResults& results) const;
  // The enzymes that cut once, and those without a site or without a cut.
  void WriteCounts(OutputStream& out, const MapResults& results) const;
  void WriteCutNotKnown(OutputStream& out, const MapResults& results) const;
  void WriteCompatibleEnds(OutputStream& out, const MapResults& results) const;
  void WriteDigest(OutputStream& out, const MapResults& results,
                   const std::vector<std::size_t>& digest) const;
  void WritePicture(OutputStream& out, const MapResults& results) const;
  void WriteSuppliers(OutputStream& out, const MapResults& results) const;

  const TextChoices& choices_;
  const MapEnzymes& enzymes_;
  std::vector<std::string> sitesShown_;  // by enzyme: its sites as written, joined by commas
  std::vector<std::string> endsShown_;   // by enzyme: the ends its site's cuts leave
  std::size_t siteWidth_ = 4;
  std::size_t endsWidth_ = 5;
  // With --within or --cutting, the words that say the summary lines speak of the region
  // (" within 396-455"); "" without.
  std::string regionWords_;
  bool digestsAlone_ = false;       // see TextChoices::enzymesAreRebase
  std::vector<std::size_t> order_;  // the enzymes as listed: filled again for each record
  std::vector<std::pair<std::size_t, std::size_t>> firstCuts_;  // (first cut's place, enzyme)
};

}  // namespace enzsplit::enzcat
