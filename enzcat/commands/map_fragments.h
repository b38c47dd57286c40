#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/commands/map_command.h"
#include "enzcat/map/fragment_stream.h"
#include "enzcat/map/fragment_window.h"
#include "sitesearch/site_search.h"

namespace enzsplit::enzcat {

// map's outputs that go out as each record's cuts are worked out, a set at a time: the fragment
// TSV (--fragments, --digest), the fragment BED and Juicer's restriction-site file (--digest);
// their options (--length, --flanked-by) and what they refuse.

// --flanked-by A,B into `options`: two names; the exit status of a usage error, or nothing.
std::optional<int> TakeFlankedBy(const CommandIo& io, const std::string& value,
                                 MapOptions& options);

// The options of these outputs that do not go together, refused (a usage error's status).
std::optional<int> RefuseFragmentOptions(const CommandIo& io, const MapOptions& options);

// --flanked-by's enzymes, found among the digest's as --digest finds its names, into `window`
// with --length; false when a name is not one of them (told, with the closest).
bool FindFragmentWindow(const CommandIo& io, const MapOptions& options, const MapEnzymes& enzymes,
                        const std::vector<std::vector<std::size_t>>& digests,
                        FragmentWindow& window);

// Whether a run's output is one of these.
bool StreamsFragments(const MapOptions& options);

// The search of each record for these outputs and the writer of one of them. It holds half the
// hits the TSV of every break holds at once (16 MiB): beside them go the cuts of the enzymes in
// hand, four bytes each, and the tables of the search, so that the whole stays within the
// record's bases and 64 MiB with every REBASE enzyme.
class FragmentOutput {
 public:
  FragmentOutput(OutputStream& out, const MapOptions& options, const MapEnzymes& enzymes,
                 const SiteSearch& search, const std::vector<std::vector<std::size_t>>& digests,
                 const FragmentWindow& window);
  // What goes before the first record's lines: the TSV's header, nothing for BED and Juicer.
  std::string_view Header() const { return header_; }
  void Write(const SequenceRecord& record, bool circular) { stream_.Map(record, circular, *sink_); }

 private:
  std::string_view header_;
  std::unique_ptr<CutsSink> sink_;
  FragmentStream stream_;
};

}  // namespace enzsplit::enzcat
