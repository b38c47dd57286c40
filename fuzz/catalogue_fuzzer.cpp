// Feeds arbitrary bytes to the loader as a catalogue, sorts it, writes the four subfiles and
// checks what must hold for any input, against a separate straightforward reading of the same
// bytes. The files live in memory, read in pieces of varying size; one run in a hundred also
// writes the subfiles to a scratch directory through the real file system and requires the same
// bytes.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/load_catalogue.h"
#include "catalogue/site_analysis.h"
#include "catalogue/sort_catalogue.h"
#include "catalogue/subfile_writer.h"
#include "fuzz/fuzz_require.h"
#include "tests/support/memory_file_system.h"

namespace {

using namespace enzsplit;

// The lines split at CR, LF or CR LF, up to a Ctrl-Z, each cut to 255 characters.
std::vector<std::string_view> ReferenceLines(std::string_view data) {
  if (auto ctrlZ = data.find('\x1a'); ctrlZ != std::string_view::npos) data = data.substr(0, ctrlZ);
  std::vector<std::string_view> lines;
  std::size_t position = 0;
  while (position < data.size()) {
    const std::size_t end = data.find_first_of("\r\n", position);
    const std::string_view line =
        data.substr(position, end == std::string_view::npos ? data.npos : end - position);
    lines.push_back(line.substr(0, 255));
    if (end == std::string_view::npos) break;
    position = end + 1;
    if (data[end] == '\r' && position < data.size() && data[position] == '\n') ++position;
  }
  return lines;
}

std::string ReferenceSite(std::string_view line) {
  std::string site(line.size() >= 25 ? line.substr(24, 25) : "");
  if (auto slash = site.find('/'); slash != std::string::npos) site.erase(slash, 1);
  return site;
}

std::string ReadWholeFile(const char* name) {
  std::string contents;
  const int fd = ::open(name, O_RDONLY);
  Require(fd >= 0, "a subfile exists");
  char buffer[8192];
  long n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
    contents.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return contents;
}

// The subfile's lines; every line must end with CR LF.
std::vector<std::string_view> SubfileLines(const MemoryFileSystem& files, const char* name) {
  const std::string* file = files.File(name);
  Require(file != nullptr, "a subfile exists");
  const std::string_view contents = *file;
  std::vector<std::string_view> lines;
  std::size_t position = 0;
  while (position < contents.size()) {
    const std::size_t end = contents.find("\r\n", position);
    Require(end != std::string::npos, "every subfile line ends with CR LF");
    lines.push_back(contents.substr(position, end - position));
    position = end + 2;
  }
  return lines;
}

bool IsSubsequence(const std::vector<std::string_view>& part,
                   const std::vector<std::string_view>& whole) {
  std::size_t k = 0;
  for (std::string_view line : whole) {
    if (k < part.size() && part[k] == line) ++k;
  }
  return k == part.size();
}

// Checks the analysis of one site and tells which subfiles its rules select.
struct Selection {
  bool symmetric, six, five;
};
Selection CheckSiteAnalysis(const EntrySite& site) {
  const EntrySite reverse = ReverseComplement(site);
  Require(reverse.size() == site.size(), "reverse complement keeps the length");
  Require(ReverseComplement(reverse) == site, "reverse complement undoes itself");
  const bool symmetric = IsPalindromicSite(site);
  Require(symmetric == (reverse == site), "palindromic exactly when equal to its complement");
  const double length = EffectiveLength(site);
  Require(EffectiveLength(reverse) == length, "complement keeps the weights");
  Require(length >= 0 && length <= static_cast<double>(site.size()) &&
              length * 2 == static_cast<int>(length * 2),
          "effective length is a multiple of one half within the site length");
  return {symmetric, length >= 6, length >= 5};
}

// The subfiles go to the current directory, so each run steps into a scratch directory and back
// out again (libFuzzer reads its corpus by relative paths).
class InScratchDirectory {
 public:
  InScratchDirectory() {
    static const int scratch = [] {
      char pattern[] = "/tmp/enzsplit-fuzz-XXXXXX";
      Require(::mkdtemp(pattern) != nullptr, "scratch directory");
      return ::open(pattern, O_RDONLY | O_DIRECTORY);
    }();
    Require(original_ >= 0 && ::fchdir(scratch) == 0, "into the scratch directory");
  }
  ~InScratchDirectory() {
    Require(::fchdir(original_) == 0, "back from the scratch directory");
    ::close(original_);
  }

 private:
  int original_ = ::open(".", O_RDONLY | O_DIRECTORY);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static EnzymeCatalogue catalogue;
  static unsigned runs = 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  MemoryFileSystem files;
  files.SetFile("source.enz", std::string(bytes));
  // Reads of 1 to 64 bytes, or whole, chosen by the input's length, so that lines, CR LF pairs
  // and Ctrl-Z straddle the reader's refills.
  files.SetReadLimit(size % 65);
  const std::vector<std::string_view> reference = ReferenceLines(bytes);
  const LoadResult loaded = LoadCatalogue(SourcePath("source.enz"), catalogue, files);
  Require(loaded.status != LoadResult::Status::Failed, "a readable file loads");
  Require(files.OpenCount() == 0, "the source is closed");
  if (loaded.status == LoadResult::Status::TooManyEntries) {
    Require(reference.size() > kMaxEntries, "only more than 300 entries are refused");
    Require(catalogue.count == 0, "a refused catalogue holds nothing");
    return 0;
  }
  Require(reference.size() == static_cast<std::size_t>(catalogue.count), "one entry per line");
  for (int k = 0; k < catalogue.count; ++k) {
    Require(catalogue.lines[k].size() <= 80 && catalogue.sites[k].size() <= 25, "capacities");
    Require(catalogue.lines[k].view() == std::string_view(reference[k]).substr(0, 80),
            "line as read");
    Require(catalogue.sites[k].view() == ReferenceSite(reference[k]), "site from columns 25-49");
  }

  SortCatalogue(catalogue);
  std::vector<std::string_view> sorted;
  for (std::string_view line : reference) sorted.push_back(line.substr(0, 80));
  std::sort(sorted.begin(), sorted.end());
  for (int k = 0; k < catalogue.count; ++k) {
    Require(catalogue.lines[k].view() == sorted[k], "sorted by whole lines, every entry kept");
    Require(catalogue.sites[k] == SiteOfLine(catalogue.lines[k].view()),
            "each site moved with its line");
  }

  NoTemporaryFileWatch watch;
  Require(!WriteSubfiles(catalogue, files, watch), "subfiles written");
  Require(files.OpenCount() == 0, "every subfile closed");
  const std::vector<std::string_view> all = SubfileLines(files, "ALL.ENZ");
  const std::vector<std::string_view> symmetric = SubfileLines(files, "ALLSYMM.ENZ");
  const std::vector<std::string_view> six = SubfileLines(files, "6BASE.ENZ");
  const std::vector<std::string_view> five = SubfileLines(files, "5BASE.ENZ");
  Require(all == sorted, "ALL.ENZ holds every entry in order");
  Require(IsSubsequence(symmetric, all) && IsSubsequence(six, all) && IsSubsequence(five, all),
          "the other subfiles are selections of ALL.ENZ");
  Require(IsSubsequence(six, five), "6BASE.ENZ lies inside 5BASE.ENZ");
  std::size_t expectedSymmetric = 0, expectedSix = 0, expectedFive = 0;
  for (int k = 0; k < catalogue.count; ++k) {
    const Selection selection = CheckSiteAnalysis(catalogue.sites[k]);
    expectedSymmetric += selection.symmetric;
    expectedSix += selection.six;
    expectedFive += selection.five;
  }
  Require(symmetric.size() == expectedSymmetric && six.size() == expectedSix &&
              five.size() == expectedFive,
          "each subfile holds exactly the entries its rule selects");

  if (++runs % 100 == 0) {
    // The real writer gives the same bytes as the one in memory.
    InScratchDirectory inScratch;
    PosixFileSystem disk;
    Require(!WriteSubfiles(catalogue, disk, watch), "subfiles written to disk");
    for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"}) {
      Require(ReadWholeFile(name) == *files.File(name), "the disk holds what memory holds");
    }
  }
  return 0;
}
