/*
 * Checks the options that keep or lay out fragments, resolves them into a window, and builds the
 * writer that is given it. TakeFlankedBy splits the two names, and RefuseFragmentOptions has to
 * pass before FindFragmentWindow, which takes the first digest without testing that there is one.
 * FragmentOutput then owns both the chosen writer and the search that feeds it record by record.
 */
#include "enzcat/commands/map_fragments.h"

#include <algorithm>

#include "enzcat/cli/command_line.h"
#include "enzcat/sources/name_lookup.h"
#include "enzcat/writers/map_fragments_bed.h"
#include "enzcat/writers/map_fragments_tsv.h"
#include "enzcat/writers/map_juicer.h"
#include "enzcat/writers/map_tsv.h"

namespace enzsplit::enzcat {
namespace {

// The names of a --digest as it was given, "A,B".
std::string Written(const std::vector<std::string>& names) {
  std::string written;
  for (const std::string& name : names) written += (written.empty() ? "" : ",") + name;
  return written;
}

// What --length and --flanked-by do not go with; "" when they go.
std::string WindowProblem(const MapOptions& options) {
  // With both options given, the shared messages name --length; the last test concerns
  // --flanked-by alone and spells it out.
  const char* option = options.length ? "--length" : "--flanked-by";
  if (!options.length && options.flankedBy.empty()) return {};
  // Tested ahead of the general format check, which would also refuse Juicer but without saying
  // why.
  if (options.juicer) {
    return std::string("--format juicer writes every site; ") + option +
           " keeps fragments (--format tsv or bed)";
  }
  if (!options.tsv && !options.bed) {
    return std::string(option) + " keeps fragments as lines: give --format tsv or bed";
  }
  // --fragments is an alternative only for TSV here, since RefuseFragmentOptions turns BED with
  // --fragments away before calling this.
  if (options.fragments == false && options.digests.empty()) {
    return std::string(option) + " keeps fragments: give --digest A[,B...] (or --fragments)";
  }
  // Exactly one digest is the precondition on which FindFragmentWindow reads digests.front().
  if (!options.flankedBy.empty() && (options.digests.size() != 1 || options.fragments)) {
    return "--flanked-by A,B names two enzymes of one digest: give --digest once, without "
           "--fragments";
  }
  return {};
}

}  // namespace

std::optional<int> TakeFlankedBy(const CommandIo& io, const std::string& value,
                                 MapOptions& options) {
  // A non-empty list serves as the mark of an earlier --flanked-by, as an accepted value always
  // leaves two names.
  if (!options.flankedBy.empty()) return UsageError(io, "map", "--flanked-by given twice");
  const std::size_t comma = value.find(',');
  // Exactly one comma with text on both sides: "EcoRI,BamHI" has its comma at 5 of 11 characters
  // and passes, while "A", ",B", "A," and "A,B,C" are refused. The same name twice, "A,A", is
  // accepted.
  if (comma == std::string::npos || comma == 0 || comma + 1 == value.size() ||
      value.find(',', comma + 1) != std::string::npos) {
    return UsageError(io, "map",
                      "--flanked-by takes two enzymes of the digest, A,B, not '" + value + "'");
  }
  options.flankedBy = {value.substr(0, comma), value.substr(comma + 1)};
  return std::nullopt;
}

// Only the first conflict found is told. `format` falls back to Juicer's name even for text or
// TSV, so it is used only behind tests that BED or Juicer was chosen.
std::optional<int> RefuseFragmentOptions(const CommandIo& io, const MapOptions& options) {
  // Without --digest, --format bed writes the sites.
  const char* format = options.bed ? "--format bed" : "--format juicer";
  if (options.juicer && options.digests.empty()) {
    return UsageError(io, "map", "--format juicer writes a digest: give --digest A[,B...]");
  }
  if ((options.bed || options.juicer) && options.digests.size() > 1) {
    return UsageError(io, "map",
                      std::string(format) +
                          " writes one digest: give --digest once (a run a "
                          "digest)");
  }
  if ((options.bed || options.juicer) && options.fragments) {
    return UsageError(io, "map",
                      std::string(format) +
                          " writes a digest's lines in order of place: --fragments (every "
                          "enzyme's) goes with text or tsv");
  }
  if (const std::string problem = WindowProblem(options); !problem.empty()) {
    return UsageError(io, "map", problem);
  }
  return std::nullopt;
}

bool FindFragmentWindow(const CommandIo& io, const MapOptions& options, const MapEnzymes& enzymes,
                        const std::vector<std::vector<std::size_t>>& digests,
                        FragmentWindow& window) {
  // Set before the early return, so that a run with --length alone, or with neither option,
  // already has its whole window.
  window.length = options.length;
  if (options.flankedBy.empty()) return true;
  const std::vector<std::size_t>& digest = digests.front();
  NameLookup lookup(options.flankedBy);
  for (std::size_t k = 0; k < digest.size(); ++k) {
    RebaseRecord record;
    record.name = enzymes.enzymes[digest[k]].name;
    // nameLine carries the enzyme's position in the digest through the lookup, so that a match
    // leads back to its index.
    record.nameLine = static_cast<long>(k);
    lookup.Offer(record);
  }
  std::uint32_t found[2] = {0, 0};
  // A missing name does not end the loop: both are looked up, so one run tells of both.
  bool all = true;
  for (std::size_t k = 0; k < 2; ++k) {
    const NameMatch match = lookup.Result(k);
    if (!match.found) {
      ReportProblem(io, "--flanked-by: " + options.flankedBy[k] + " is not an enzyme of --digest " +
                            Written(options.digests.front()) + DidYouMean(match.suggestions));
      all = false;
      continue;
    }
    // From position in the digest to index among all the enzymes: with a digest of {7, 3}, a name
    // matching its second enzyme comes back with nameLine 1 and gives 3.
    found[k] = static_cast<std::uint32_t>(digest[static_cast<std::size_t>(match.record.nameLine)]);
  }
  if (all) window.flankedBy = std::pair{found[0], found[1]};
  return all;
}

bool StreamsFragments(const MapOptions& options) {
  // Juicer needs no digest test because RefuseFragmentOptions demands one; BED does, as without a
  // digest it writes sites instead.
  return options.juicer || (options.bed && !options.digests.empty()) ||
         (options.tsv && (options.fragments || !options.digests.empty()));
}

namespace {

std::unique_ptr<CutsSink> SinkOf(OutputStream& out, const MapOptions& options,
                                 const MapEnzymes& enzymes, const FragmentWindow& window) {
  // TSV is what remains after the two tests, so the options must be ones StreamsFragments accepts.
  // Juicer's writer takes no window, WindowProblem having refused the pair.
  if (options.juicer) return std::make_unique<JuicerSites>(out);
  if (options.bed) return std::make_unique<FragmentsBed>(out, window);
  return std::make_unique<FragmentsTsv>(out, enzymes, window);
}

}  // namespace

// The window goes to the writer, not to the search. Halving hitsHeld gives 4,194,304 hits by
// default, and a smaller hitsHeld lowers this bound with it.
FragmentOutput::FragmentOutput(OutputStream& out, const MapOptions& options,
                               const MapEnzymes& enzymes, const SiteSearch& search,
                               const std::vector<std::vector<std::size_t>>& digests,
                               const FragmentWindow& window)
    : header_(options.tsv ? kFragmentsHeader : std::string_view()),
      sink_(SinkOf(out, options, enzymes, window)),
      stream_(enzymes, search, options.filter, CutSets{options.fragments, digests, options.juicer},
              options.hitsHeld / 2) {}

}  // namespace enzsplit::enzcat
