// Cost of the conversion itself: load + sort + write of a full 300-entry catalogue, and the
// site analysis of one entry.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/load_catalogue.h"
#include "catalogue/site_analysis.h"
#include "catalogue/sort_catalogue.h"
#include "catalogue/subfile_writer.h"

namespace {

using namespace enzsplit;

const char* const kSequences[] = {"G/AATTC", "GTQ/PAC", "GGCCNNNN/NGGCC", "AG/CT", "C/CRRGG",
                                  "GGTCTC",  "T/CTAGA", "GCN/NGC",        "CCTC",  "PG/GNCCQ"};

std::string CatalogueText() {
  std::string text;
  for (int k = 0; k < kMaxEntries; ++k) {
    std::string line = "Enzyme" + std::to_string((k * 7919) % 1000);
    line.resize(24, ' ');
    text += line + kSequences[k % std::size(kSequences)] + "\r\n";
  }
  return text;
}

class ScratchDirectory {
 public:
  ScratchDirectory() {
    char pattern[] = "/tmp/enzsplit-bench-XXXXXX";
    path_ = ::mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }

 private:
  std::filesystem::path path_, previous_;
};

// Loads, sorts and, when asked, writes a full catalogue on every iteration.
void Convert300(benchmark::State& state, bool write) {
  ScratchDirectory scratch;
  std::ofstream("source.enz", std::ios::binary) << CatalogueText();
  static EnzymeCatalogue catalogue;
  PosixFileSystem files;
  NoTemporaryFileWatch watch;
  for (auto _ : state) {
    LoadCatalogue(SourcePath("source.enz"), catalogue, files);
    SortCatalogue(catalogue);
    if (write) benchmark::DoNotOptimize(WriteSubfiles(catalogue, files, watch));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kMaxEntries);
}
BENCHMARK_CAPTURE(Convert300, LoadSortWrite, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Convert300, LoadAndSort, false)->Unit(benchmark::kMicrosecond);

void SiteAnalysisPerEntry(benchmark::State& state) {
  std::vector<EntrySite> sites;
  for (const char* sequence : kSequences)
    sites.push_back(SiteOfLine(std::string(24, ' ') + sequence));
  std::size_t k = 0;
  for (auto _ : state) {
    const EntrySite& site = sites[k++ % sites.size()];
    benchmark::DoNotOptimize(IsPalindromicSite(site));
    benchmark::DoNotOptimize(EffectiveLength(site));
  }
}
BENCHMARK(SiteAnalysisPerEntry);

}  // namespace

BENCHMARK_MAIN();
