#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/commands/map_command.h"
#include "enzcat/map/map_results.h"
#include "enzcat/sources/map_enzymes.h"
#include "enzcat/writers/map_text.h"
#include "enzcat/writers/map_tsv.h"
#include "sequence/sequence_file.h"
#include "sitesearch/site_search.h"

namespace enzsplit::enzcat {

// The work of map on one record, as one thread does it: the search, then the record's text or
// TSV lines written to a stream. Each thread has a RecordWork of its own, its lists and buffers
// its own; what they share (the enzymes, the search) they only read.
class RecordWork {
 public:
  virtual ~RecordWork() = default;
  // Writes what the enzymes do to `record` (its TSV lines without the header) to `out`.
  virtual void Write(OutputStream& out, const SequenceRecord& record, bool circular) = 0;
};

// Map's text and TSV of one record, and the search behind them.
class RecordMapper final : public RecordWork {
 public:
  RecordMapper(const MapOptions& options, const MapEnzymes& enzymes, const SiteSearch& search,
               const std::vector<std::vector<std::size_t>>& digests, std::size_t cap);

  void Write(OutputStream& out, const SequenceRecord& record, bool circular) override;
  // Searches the record and fills results() with what the enzymes do to it (the picture's
  // way): the number of its letters that are no base.
  std::size_t Search(const SequenceRecord& record, bool circular);
  const MapResults& results() const { return results_; }
  // The TSV's first line, written once before the first record's lines; "" for the text.
  std::string_view Header() const;

 private:
  // The most hits held at once for the TSV of every break of a record of `size` bases.
  std::size_t HitsHeldFor(std::size_t size) const;
  void WriteBreaksInGroups(OutputStream& out, const SequenceRecord& record, bool circular,
                           std::size_t hitsHeld);

  const MapOptions& options_;
  const MapEnzymes& enzymes_;
  const SiteSearch& search_;
  const std::vector<std::vector<std::size_t>>& digests_;
  const std::size_t cap_;
  TextChoices choices_;
  TextReport report_;
  BreaksTsv breaksTsv_;
  MapResults results_;
  std::vector<EnzymeHits> hits_;
  std::vector<std::uint32_t> withHits_;
  const bool fragmentsTsv_;
  // The TSV of every break, unfiltered, finds each hit's breaks as it writes them.
  const bool needBreaks_;
};

}  // namespace enzsplit::enzcat
