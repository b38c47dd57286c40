#pragma once

#include <string_view>

#include "catalogue/catalogue_line.h"
#include "catalogue/enzyme_catalogue.h"
#include "catalogue/source_path.h"
#include "files/file_failure.h"
#include "files/file_system.h"

namespace enzsplit {

struct LoadResult {
  enum class Status { Loaded, TooManyEntries, Failed };
  Status status;
  FileFailure failure{0, FileOperation::OpenSource};  // meaningful when Failed
};

// Reads the whole source file into `catalogue`, one entry per line as LineReader reads them. A
// file with more than kMaxEntries entries is refused without storing past the tables. The file is
// closed before returning.
LoadResult LoadCatalogue(SourcePath path, EnzymeCatalogue& catalogue, FileSystem& files);

}  // namespace enzsplit
