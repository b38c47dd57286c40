#include "catalogue/load_catalogue.h"

#include "catalogue/catalogue_line.h"
#include "text/line_reader.h"
#include "text/source_reader.h"

namespace enzsplit {
namespace {

LoadResult Failed(const SourceReader& reader) {
  return {LoadResult::Status::Failed, reader.failure()};
}

}  // namespace

LoadResult LoadCatalogue(SourcePath path, EnzymeCatalogue& catalogue, FileSystem& files) {
  catalogue.count = 0;
  SourceReader source(files);
  if (!source.Open(path.c_str())) return Failed(source);

  LineReader lines(source);
  ReadBuffer line;
  int stored = 0;
  for (;;) {
    const LineReader::Status status = lines.Next(line);
    if (status == LineReader::Status::Failed) return Failed(source);
    if (status == LineReader::Status::EndOfData) break;
    if (stored == kMaxEntries) {
      // One more entry than the tables hold: refuse the whole file.
      if (!source.Close()) return Failed(source);
      return {LoadResult::Status::TooManyEntries};
    }
    catalogue.lines[stored].Assign(line.view());
    catalogue.sites[stored] = SiteOfLine(line.view());
    ++stored;
  }
  catalogue.count = static_cast<std::int16_t>(stored);
  if (!source.Close()) return Failed(source);
  return {LoadResult::Status::Loaded};
}

}  // namespace enzsplit
