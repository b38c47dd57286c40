// Its own test program, because it replaces the global operator new to count allocations.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "catalogue/load_catalogue.h"
#include "catalogue/sort_catalogue.h"
#include "catalogue/subfile_writer.h"
#include "tests/support/catalogue_builder.h"
#include "tests/support/temp_directory.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace enzsplit {
namespace {

TEST(Conversion, AllocatesNothing) {
  testing::TempDirectory directory;
  testing::ScopedWorkingDirectory inside(directory.path());
  std::string source;
  for (int k = 0; k < kMaxEntries; ++k) {
    source += testing::EnzymeLine(testing::Numbered("Enzyme", kMaxEntries - k), "GTQ/PAC") + "\r\n";
  }
  testing::WriteFile("source.enz", source);
  static EnzymeCatalogue catalogue;

  const long before = allocations;
  PosixFileSystem files;
  const LoadResult loaded = LoadCatalogue(SourcePath("source.enz"), catalogue, files);
  SortCatalogue(catalogue);
  NoTemporaryFileWatch watch;
  const auto failure = WriteSubfiles(catalogue, files, watch);
  const long during = allocations - before;

  ASSERT_EQ(loaded.status, LoadResult::Status::Loaded);
  ASSERT_FALSE(failure);
  EXPECT_EQ(catalogue.count, kMaxEntries);
  EXPECT_EQ(during, 0) << "allocations while loading, sorting and writing 300 entries";
}

}  // namespace
}  // namespace enzsplit
