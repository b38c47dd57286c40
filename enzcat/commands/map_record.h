#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/commands/map_command.h"
#include "enzcat/map/map_results.h"
#include "enzcat/sources/map_enzymes.h"
#include "enzcat/writers/map_bed.h"
#include "enzcat/writers/map_gff3.h"
#include "enzcat/writers/map_summary.h"
#include "enzcat/writers/map_text.h"
#include "enzcat/writers/map_tsv.h"
#include "sequence/sequence_file.h"
#include "sitesearch/site_search.h"

namespace enzsplit::enzcat {

// The hits of a piece of a long record, as a thread found them, by site searched.
struct PieceHits {
  std::vector<std::uint32_t> sites;
  std::vector<EnzymeHits> hits;  // of each of `sites`
  std::size_t ambiguousBases = 0;
};

// A word told on standard error after the output of the records read before it.
struct MapNote {
  std::string what;
  int errorNumber = 0;  // a failed file call about `what`; 0: `what` is the whole problem
  int status = 2;       // the run's status at least: 2 a file or record not mapped
};

// A long record's hits, its pieces' together, shared by the threads that write its lines a
// range of enzymes each (part k: enzymes from ranges[k] to ranges[k + 1]).
struct MergedHits {
  std::vector<EnzymeHits> hits;
  std::vector<std::uint32_t> withHits;
  std::size_t ambiguousBases = 0;
  std::vector<std::uint32_t> ranges;
};

// The work of map on one record, as one thread does it: the search, then the record's text or
// TSV lines written to a stream. Each thread has a RecordWork of its own, its lists and buffers
// its own; what they share (the enzymes, the search) they only read.
class RecordWork {
 public:
  virtual ~RecordWork() = default;
  // Writes what the enzymes do to `record` (its TSV lines without the header) to `out`; a word
  // to tell after them (the text report of a record of too many hits left out), naming `path`.
  virtual std::optional<MapNote> Write(OutputStream& out, const SequenceRecord& record,
                                       bool circular, const std::string& path) = 0;
  // The hits of a long record that start within bases [from, to): one of its pieces, searched
  // while other threads search the others.
  virtual PieceHits SearchPiece(const SequenceRecord& record, bool circular, std::size_t from,
                                std::size_t to) = 0;
  // The hits of a long record's pieces, in order (let go of), together in `merged`. True when
  // its lines can be written in `parts` parts by as many threads (the TSV of every break, its
  // hits all held): the parts' ranges of enzymes, with some hits each, are in merged.ranges.
  virtual bool Merge(std::vector<PieceHits>& pieces, std::size_t parts, MergedHits& merged) = 0;
  // Writes what the enzymes do to `record` from the merged hits, all of it.
  virtual std::optional<MapNote> WriteMerged(OutputStream& out, const SequenceRecord& record,
                                             bool circular, MergedHits& merged,
                                             const std::string& path) = 0;
  // Writes part `part` of the lines, when Merge said they go in parts.
  virtual void WritePart(OutputStream& out, const SequenceRecord& record, bool circular,
                         const MergedHits& merged, std::size_t part) = 0;
};

// Map's text and TSV of one record, and the search behind them.
class RecordMapper final : public RecordWork {
 public:
  RecordMapper(const MapOptions& options, const MapEnzymes& enzymes, const SiteSearch& search,
               const std::vector<std::vector<std::size_t>>& digests, std::size_t cap);

  std::optional<MapNote> Write(OutputStream& out, const SequenceRecord& record, bool circular,
                               const std::string& path) override;
  PieceHits SearchPiece(const SequenceRecord& record, bool circular, std::size_t from,
                        std::size_t to) override;
  bool Merge(std::vector<PieceHits>& pieces, std::size_t parts, MergedHits& merged) override;
  std::optional<MapNote> WriteMerged(OutputStream& out, const SequenceRecord& record, bool circular,
                                     MergedHits& merged, const std::string& path) override;
  void WritePart(OutputStream& out, const SequenceRecord& record, bool circular,
                 const MergedHits& merged, std::size_t part) override;
  // Searches the record and fills results() with what the enzymes do to it (the picture's
  // way): the number of its letters that are no base.
  std::size_t Search(const SequenceRecord& record, bool circular);
  const MapResults& results() const { return results_; }
  // The TSV's, the summary's or GFF3's first line, written once before the first record's
  // lines; "" for the text and BED.
  std::string_view Header() const;

 private:
  // The most hits held at once for a record of `size` bases: for the TSV of every break, in
  // proportion to it; else all.
  std::size_t HitsHeldFor(std::size_t size) const;
  // Writes the record's lines from the hits found (hits_, withHits_).
  std::optional<MapNote> WriteFound(OutputStream& out, const SequenceRecord& record, bool circular,
                                    std::size_t ambiguousBases, std::size_t hitsHeld,
                                    const std::string& path);
  // The TSV of every break, or the summary, of a record whose hits are more than `hitsHeld`:
  // its enzymes a group at a time, and each digest of the summary alone.
  void WriteInGroups(OutputStream& out, const SequenceRecord& record, bool circular,
                     std::size_t hitsHeld);

  // Whether the record's BED or GFF3 of sites goes out a window of bases at a time (no filter
  // that needs the record's every cut, a record long enough for two windows at least).
  bool InWindows(const SequenceRecord& record) const;
  // The BED or GFF3 of sites of a long record a window at a time: each window's hits searched,
  // its lines written, before the next's, so that what is held is a window's hits, not the
  // record's.
  void WriteInWindows(OutputStream& out, const SequenceRecord& record, bool circular);
  // Searches bases [first, last) and `reach` bases to either side of them (round the origin of
  // a circular record) into hits_: false when more than `held` hits are found there.
  bool SearchAround(const SequenceRecord& record, bool circular, std::size_t first,
                    std::size_t last, std::size_t reach, std::size_t held);
  bool SearchSpans(const SequenceRecord& record, bool circular,
                   const std::vector<std::pair<std::size_t, std::size_t>>& spans, std::size_t held);

  const MapOptions& options_;
  const MapEnzymes& enzymes_;
  const SiteSearch& search_;
  const std::vector<std::vector<std::size_t>>& digests_;
  const std::size_t cap_;
  TextChoices choices_;
  TextReport report_;
  BreaksTsv breaksTsv_;
  SummaryTsv summary_;
  SitesBed sitesBed_;
  SitesGff3 sitesGff3_;
  MapResults results_;
  std::vector<EnzymeHits> hits_;
  std::vector<std::uint32_t> withHits_;
  // A window's spans' hits, one span at a time, before they join hits_.
  std::vector<EnzymeHits> spanHits_;
  std::vector<std::uint32_t> spanWithHits_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  const bool fragmentsTsv_;
  // The TSV of every break, the summary and the BED and GFF3 of every site, unfiltered, need no
  // break held.
  const bool needBreaks_;
  // The text report holds every break of a record: past options.hitsHeld hits it is left out.
  const bool textReport_;
};

}  // namespace enzsplit::enzcat
