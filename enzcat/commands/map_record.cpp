#include "enzcat/commands/map_record.h"

#include <algorithm>
#include <functional>

#include "text/visible_text.h"
#include "text/with_commas.h"

namespace enzsplit::enzcat {
namespace {

// Whether the search found hits it did not keep, past the `hitsHeld` it holds at most.
bool HitsLeftOut(const std::vector<EnzymeHits>& hits, const std::vector<std::uint32_t>& withHits) {
  return std::any_of(withHits.begin(), withHits.end(), [&](std::uint32_t searched) {
    return !hits[searched].more && hits[searched].found > hits[searched].size();
  });
}

// Writes the lines of the enzymes from `first` to before `end`, the results holding their hits
// alone; with `everyEnzyme`, called for a group without hits too (--summary's lines of 0).
struct GroupWriter {
  std::function<void(std::uint32_t first, std::uint32_t end)> lines;
  bool everyEnzyme = false;
};

// Writes the TSV of every break (or the summary) of a record whose hits are more than
// `hitsHeld`: the enzymes in their order, as many at a time as `hitsHeld` holds by the hits counted
// (at least one), each group's sites searched again. A group's lists are let go before the next.
void WriteBreaksInGroups(OutputStream& out, const SequenceRecord& record, bool circular,
                         std::size_t cap, std::size_t hitsHeld, const MapEnzymes& enzymes,
                         const SiteSearch& search, std::vector<EnzymeHits>& hits,
                         std::vector<std::uint32_t>& withHits, MapResults& results,
                         const GroupWriter& write) {
  std::vector<std::size_t> found(enzymes.sites.size(), 0);
  for (const std::uint32_t searched : withHits) found[searched] = hits[searched].found;
  const auto release = [&] {
    for (const std::uint32_t searched : withHits) hits[searched].Release();
  };
  release();
  std::vector<bool> only(enzymes.sites.size());
  const auto count = static_cast<std::uint32_t>(enzymes.enzymes.size());
  for (std::uint32_t first = 0; first < count && !out.failed();) {
    std::fill(only.begin(), only.end(), false);
    std::size_t taken = 0;
    std::uint32_t end = first;
    for (; end < count; ++end) {
      std::size_t more = 0;
      for (const std::uint32_t site : enzymes.enzymes[end].sites) {
        const std::uint32_t searched = search.SearchedAs(site);
        if (!only[searched]) more += found[searched];
      }
      if (end > first && taken + more > hitsHeld) break;
      for (const std::uint32_t site : enzymes.enzymes[end].sites) {
        const std::uint32_t searched = search.SearchedAs(site);
        if (!only[searched]) {
          only[searched] = true;
          hits[searched].reserve(std::min(found[searched], cap));
        }
      }
      taken += more;
    }
    // Enzymes without hits have no lines: no pass for a group of them alone.
    if (taken == 0) {
      if (write.everyEnzyme) {
        results.FillFromHits(hits, {}, record.bases, circular, false);
        write.lines(first, end);
      }
      first = end;
      continue;
    }
    search.Find(record.bases, circular, cap, hits, withHits, SIZE_MAX, &only);
    results.FillFromHits(hits, withHits, record.bases, circular, false);
    write.lines(first, end);
    release();
    first = end;
  }
}

// --summary's line of a digest of a record searched a group at a time: its enzymes' sites searched
// again, alone.
void SummarizeDigestAlone(OutputStream& out, const SequenceRecord& record, bool circular,
                          std::size_t cap, const MapEnzymes& enzymes, const SiteSearch& search,
                          std::vector<EnzymeHits>& hits, std::vector<std::uint32_t>& withHits,
                          MapResults& results, SummaryTsv& summary,
                          const std::vector<std::size_t>& digest) {
  std::vector<bool> only(enzymes.sites.size());
  for (const std::size_t index : digest) {
    for (const std::uint32_t site : enzymes.enzymes[index].sites) {
      only[search.SearchedAs(site)] = true;
    }
  }
  search.Find(record.bases, circular, cap, hits, withHits, SIZE_MAX, &only);
  results.FillFromHits(hits, withHits, record.bases, circular, false);
  summary.WriteDigest(out, record, results, false, digest);
  for (const std::uint32_t searched : withHits) hits[searched].Release();
}

// The sites found, kept or not.
std::size_t FoundOf(const std::vector<EnzymeHits>& hits,
                    const std::vector<std::uint32_t>& withHits) {
  std::size_t found = 0;
  for (const std::uint32_t searched : withHits) found += hits[searched].found;
  return found;
}

}  // namespace

RecordMapper::RecordMapper(const MapOptions& options, const MapEnzymes& enzymes,
                           const SiteSearch& search,
                           const std::vector<std::vector<std::size_t>>& digests, std::size_t cap)
    : options_(options),
      enzymes_(enzymes),
      search_(search),
      digests_(digests),
      cap_(cap),
      choices_{options.filter,
               options.fragments,
               options.picture,
               digests,
               options.enzymes.suppliers,
               options.order,
               enzymes.fromRebase && options.enzymes.rebase.empty()},
      report_(choices_, enzymes),
      breaksTsv_(enzymes),
      summary_(enzymes),
      sitesBed_(enzymes),
      sitesGff3_(enzymes, options.gff3BlockFeatures),
      results_(enzymes, search),
      fragmentsTsv_(options.tsv && (options.fragments || !digests.empty())),
      needBreaks_((!options.tsv && !options.bed && !options.gff3 && !options.summary) ||
                  fragmentsTsv_ || options.filter.Any()),
      textReport_(!options.tsv && !options.svg && !options.bed && !options.gff3 &&
                  !options.summary) {}

std::string_view RecordMapper::Header() const {
  if (options_.summary) return kSummaryHeader;
  if (options_.gff3) return kGff3Header;
  if (!options_.tsv) return {};
  return kBreaksHeader;
}

std::size_t RecordMapper::HitsHeldFor(std::size_t size) const {
  if (textReport_) return options_.hitsHeld;
  if ((!options_.tsv && !options_.summary) || needBreaks_) return SIZE_MAX;
  // In proportion to the record, so that one long record is searched once as its bases in many
  // records are: at four bytes a hit, as many bytes again as the record's bases at most.
  return std::max(options_.hitsHeld, size / kBasesPerHitHeld);
}

std::size_t RecordMapper::Search(const SequenceRecord& record, bool circular) {
  const std::size_t ambiguousBases =
      search_.Find(record.bases, circular, cap_, hits_, withHits_, SIZE_MAX);
  results_.FillFromHits(hits_, withHits_, record.bases, circular, needBreaks_);
  return ambiguousBases;
}

std::optional<MapNote> RecordMapper::Write(OutputStream& out, const SequenceRecord& record,
                                           bool circular, const std::string& path) {
  if (InWindows(record)) {
    WriteInWindows(out, record, circular);
    return std::nullopt;
  }
  const std::size_t hitsHeld = HitsHeldFor(record.bases.size());
  const std::size_t ambiguousBases =
      search_.Find(record.bases, circular, cap_, hits_, withHits_, hitsHeld);
  return WriteFound(out, record, circular, ambiguousBases, hitsHeld, path);
}

PieceHits RecordMapper::SearchPiece(const SequenceRecord& record, bool circular, std::size_t from,
                                    std::size_t to) {
  // The piece's share of the hits the record holds.
  const std::size_t held = HitsHeldFor(record.bases.size());
  const std::size_t share =
      held == SIZE_MAX
          ? held
          : static_cast<std::size_t>(static_cast<double>(held) * static_cast<double>(to - from) /
                                     static_cast<double>(record.bases.size())) +
                1;
  PieceHits piece;
  piece.ambiguousBases =
      search_.FindPiece(record.bases, circular, from, to, hits_, withHits_, share);
  for (const std::uint32_t searched : withHits_) {
    piece.sites.push_back(searched);
    piece.hits.push_back(std::move(hits_[searched]));
    hits_[searched].clear();
  }
  withHits_.clear();
  return piece;
}

bool RecordMapper::Merge(std::vector<PieceHits>& pieces, std::size_t parts, MergedHits& merged) {
  search_.Empty(merged.hits, merged.withHits);
  for (PieceHits& piece : pieces) {
    merged.ambiguousBases += piece.ambiguousBases;
    for (std::size_t k = 0; k < piece.sites.size(); ++k) {
      EnzymeHits& hits = merged.hits[piece.sites[k]];
      if (hits.found == 0) merged.withHits.push_back(piece.sites[k]);
      hits.Append(piece.hits[k]);
      piece.hits[k].Release();
    }
  }
  if (!options_.tsv || needBreaks_ || options_.summary ||
      HitsLeftOut(merged.hits, merged.withHits)) {
    return false;
  }
  // Ranges of enzymes of about as many hits each (an enzyme's hits are those of its sites).
  std::vector<std::size_t> hitsOf(enzymes_.enzymes.size(), 0);
  std::size_t total = 0;
  for (std::size_t index = 0; index < enzymes_.enzymes.size(); ++index) {
    for (const std::uint32_t site : enzymes_.enzymes[index].sites) {
      hitsOf[index] += search_.HitsOf(merged.hits, site).size();
    }
    total += hitsOf[index];
  }
  merged.ranges.assign(1, 0);
  std::size_t sum = 0;
  for (std::size_t index = 0; index < hitsOf.size(); ++index) {
    sum += hitsOf[index];
    const std::size_t part = merged.ranges.size();
    if (part < parts && sum * parts >= total * part) {
      merged.ranges.push_back(static_cast<std::uint32_t>(index + 1));
    }
  }
  while (merged.ranges.size() <= parts) {
    merged.ranges.push_back(static_cast<std::uint32_t>(enzymes_.enzymes.size()));
  }
  merged.ranges.back() = static_cast<std::uint32_t>(enzymes_.enzymes.size());
  return true;
}

std::optional<MapNote> RecordMapper::WriteMerged(OutputStream& out, const SequenceRecord& record,
                                                 bool circular, MergedHits& merged,
                                                 const std::string& path) {
  search_.Empty(hits_, withHits_);
  hits_.swap(merged.hits);
  withHits_.swap(merged.withHits);
  const std::size_t hitsHeld = HitsHeldFor(record.bases.size());
  // A piece past its share of what the text report holds, the record's hits within it: the
  // record searched again whole, as one thread searches it.
  if (textReport_ && HitsLeftOut(hits_, withHits_) && FoundOf(hits_, withHits_) <= hitsHeld) {
    const std::size_t ambiguousBases =
        search_.Find(record.bases, circular, cap_, hits_, withHits_, hitsHeld);
    return WriteFound(out, record, circular, ambiguousBases, hitsHeld, path);
  }
  return WriteFound(out, record, circular, merged.ambiguousBases, hitsHeld, path);
}

void RecordMapper::WritePart(OutputStream& out, const SequenceRecord& record, bool circular,
                             const MergedHits& merged, std::size_t part) {
  results_.FillFromHits(merged.hits, merged.withHits, record.bases, circular, false);
  breaksTsv_.Write(out, record, results_, {}, merged.ranges[part], merged.ranges[part + 1]);
}

std::optional<MapNote> RecordMapper::WriteFound(OutputStream& out, const SequenceRecord& record,
                                                bool circular, std::size_t ambiguousBases,
                                                std::size_t hitsHeld, const std::string& path) {
  // A record whose hits pass what the text report holds: its report is left out, not held
  // without end.
  if (textReport_ && HitsLeftOut(hits_, withHits_)) {
    return MapNote{path + ": " + VisibleText(record.name) + ": " +
                       WithCommas(FoundOf(hits_, withHits_)) + " sites, past the " +
                       WithCommas(hitsHeld) +
                       " the text report holds: its report left out (--format tsv writes "
                       "every break, --cuts and fewer enzymes shorten the report)",
                   0, 1};
  }
  // Every break as TSV goes out an enzyme at a time, and needs only the hits of the enzymes
  // written together: past the hits held, the search is made again for as many enzymes at a
  // time as that holds.
  if (hitsHeld != SIZE_MAX && HitsLeftOut(hits_, withHits_)) {
    WriteInGroups(out, record, circular, hitsHeld);
    return std::nullopt;
  }
  results_.FillFromHits(hits_, withHits_, record.bases, circular, needBreaks_);
  if (options_.summary) {
    summary_.Write(out, record, results_, options_.filter, needBreaks_, digests_);
  } else if (options_.bed) {
    sitesBed_.Write(out, record, results_, options_.filter);
  } else if (options_.gff3) {
    sitesGff3_.Write(out, record, results_, options_.filter);
  } else if (!options_.tsv) {
    report_.Write(out, record, ambiguousBases, results_);
  } else {
    breaksTsv_.Write(out, record, results_, options_.filter);
  }
  return std::nullopt;
}

void RecordMapper::WriteInGroups(OutputStream& out, const SequenceRecord& record, bool circular,
                                 std::size_t hitsHeld) {
  const bool summary = options_.summary;
  const GroupWriter write{[&](std::uint32_t first, std::uint32_t end) {
                            if (summary) {
                              summary_.WriteEnzymes(out, record, results_, {}, false, first, end);
                            } else {
                              breaksTsv_.Write(out, record, results_, {}, first, end);
                            }
                          },
                          summary};
  WriteBreaksInGroups(out, record, circular, cap_, hitsHeld, enzymes_, search_, hits_, withHits_,
                      results_, write);
  for (std::size_t k = 0; summary && k < digests_.size() && !out.failed(); ++k) {
    SummarizeDigestAlone(out, record, circular, cap_, enzymes_, search_, hits_, withHits_, results_,
                         summary_, digests_[k]);
  }
}

}  // namespace enzsplit::enzcat

namespace enzsplit::enzcat {
namespace {

// The most hits a window of a record's BED or GFF3 holds, 2,097,152 (4 bytes and a bit each,
// some 16 MiB at most as a site's list grows): a denser window is searched again, shorter.
constexpr std::size_t kWindowHits = std::size_t{1} << 21;

// The bases of a window: those of a piece (ENZCAT_PIECE_BASES sets them for tests).
std::size_t WindowBases(const MapOptions& options) {
  return options.pieceBases > 0 ? options.pieceBases : kPieceBases;
}

}  // namespace

bool RecordMapper::InWindows(const SequenceRecord& record) const {
  return (options_.bed || options_.gff3) && !options_.summary && !options_.filter.Any() &&
         record.bases.size() / WindowBases(options_) >= 2;
}

void RecordMapper::WriteInWindows(OutputStream& out, const SequenceRecord& record, bool circular) {
  const std::size_t size = record.bases.size(), widest = WindowBases(options_);
  const std::size_t reach = options_.gff3 ? sitesGff3_.Reach() : 0;
  if (options_.bed) {
    sitesBed_.Begin(record);
    // The sites across the origin: their parts from the first base are the first window's.
    if (circular) {
      SearchSpans(record, circular, {{size - std::min(size, search_.longestSite()), size}},
                  SIZE_MAX);
      results_.FillFromHits(hits_, withHits_, record.bases, circular, false);
      sitesBed_.KeepFirstParts(results_);
    }
  }
  std::size_t window = widest;
  for (std::size_t first = 0; first < size && !out.failed();) {
    const std::size_t last = std::min(size, first + window);
    const bool held =
        SearchAround(record, circular, first, last, reach, window > 1 ? kWindowHits : SIZE_MAX);
    // The next window's bases from this one's hits: a window too dense for the hits held made
    // shorter and searched again, one base at least; one of few hits longer, to the widest.
    const std::size_t found = FoundOf(hits_, withHits_);
    const std::size_t fits = found == 0
                                 ? widest
                                 : static_cast<std::size_t>(static_cast<double>(window) * 0.9 *
                                                            static_cast<double>(kWindowHits) /
                                                            static_cast<double>(found));
    if (!held) {
      window = std::max<std::size_t>(1, std::min(window / 2, fits));
      continue;
    }
    results_.FillFromHits(hits_, withHits_, record.bases, circular, false);
    if (options_.bed) {
      sitesBed_.WriteWindow(out, results_, first == 0);
    } else {
      if (first == 0) sitesGff3_.Begin(out, record, results_);
      sitesGff3_.WriteWindow(out, results_, first, last);
    }
    first = last;
    window = std::clamp<std::size_t>(fits, 1, widest);
  }
  search_.Empty(hits_, withHits_);
}

bool RecordMapper::SearchAround(const SequenceRecord& record, bool circular, std::size_t first,
                                std::size_t last, std::size_t reach, std::size_t held) {
  const std::size_t size = record.bases.size();
  spans_.clear();
  if (!circular || last - first + 2 * reach >= size) {
    spans_.emplace_back(first - std::min(first, reach), std::min(size, last + reach));
    if (circular) spans_.front() = {0, size};
    return SearchSpans(record, circular, spans_, held);
  }
  // In order of start: those past the end round to the first bases, those before the first
  // to the last bases.
  if (last + reach > size) spans_.emplace_back(0, last + reach - size);
  spans_.emplace_back(first - std::min(first, reach), std::min(size, last + reach));
  if (first < reach) spans_.emplace_back(size - (reach - first), size);
  return SearchSpans(record, circular, spans_, held);
}

bool RecordMapper::SearchSpans(const SequenceRecord& record, bool circular,
                               const std::vector<std::pair<std::size_t, std::size_t>>& spans,
                               std::size_t held) {
  if (spans.size() == 1) {
    search_.FindPiece(record.bases, circular, spans[0].first, spans[0].second, hits_, withHits_,
                      held);
    return !HitsLeftOut(hits_, withHits_);
  }
  search_.Empty(hits_, withHits_);
  for (const auto& [from, to] : spans) {
    search_.FindPiece(record.bases, circular, from, to, spanHits_, spanWithHits_, held);
    if (HitsLeftOut(spanHits_, spanWithHits_)) return false;
    for (const std::uint32_t searched : spanWithHits_) {
      if (hits_[searched].found == 0) withHits_.push_back(searched);
      hits_[searched].Append(spanHits_[searched]);
    }
  }
  search_.Empty(spanHits_, spanWithHits_);
  return true;
}

}  // namespace enzsplit::enzcat
