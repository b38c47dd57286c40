#include "catalogue/load_catalogue.h"

#include "catalogue/source_reader.h"

namespace enzsplit {
namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr int kCtrlZ = 26;

// Column 25 onward, at most 50 characters taken; the site keeps the first 25 of them.
constexpr std::size_t kSiteColumnsTaken = 50;

bool EndsData(int byte) {
  return byte == SourceReader::kEnd || byte == kCtrlZ;
}

// Reads one line into `line`: up to a CR, Ctrl-Z or the end, at most 255 characters; then skips
// the rest of the line through its CR and an LF right after it. Stops before a Ctrl-Z.
bool ReadLine(SourceReader& reader, ReadBuffer& line) {
  line.Clear();
  int byte;
  for (;;) {
    if (!reader.Peek(byte)) return false;
    if (EndsData(byte) || byte == kCarriageReturn || line.size() == ReadBuffer::kCapacity) break;
    line.Append(static_cast<char>(byte));
    reader.Advance();
  }
  for (;;) {
    if (!reader.Peek(byte)) return false;
    if (EndsData(byte)) return true;
    reader.Advance();
    if (byte == kCarriageReturn) break;
  }
  if (!reader.Peek(byte)) return false;
  if (byte == kLineFeed) reader.Advance();
  return true;
}

LoadResult Failed(const SourceReader& reader) {
  return {LoadResult::Status::Failed, reader.failure()};
}

}  // namespace

EntrySite SiteOfLine(std::string_view line) {
  EntrySite site;
  if (line.size() >= kSequenceColumn) {
    site.Assign(line.substr(kSequenceColumn - 1, kSiteColumnsTaken));
  }
  if (auto slash = site.view().find('/'); slash != std::string_view::npos) site.Delete(slash + 1);
  return site;
}

LoadResult LoadCatalogue(SourcePath path, EnzymeCatalogue& catalogue) {
  catalogue.count = 0;
  SourceReader reader;
  if (!reader.Open(path.c_str())) return Failed(reader);

  ReadBuffer line;
  int stored = 0;
  for (;;) {
    int next;
    if (!reader.Peek(next)) return Failed(reader);
    if (EndsData(next)) break;
    if (stored == MaxEntries) {
      // One more entry than the tables hold: refuse the whole file.
      if (!reader.Close()) return Failed(reader);
      return {LoadResult::Status::TooManyEntries};
    }
    if (!ReadLine(reader, line)) return Failed(reader);
    catalogue.lines[stored].Assign(line.view());
    catalogue.sites[stored] = SiteOfLine(line.view());
    ++stored;
  }
  catalogue.count = static_cast<std::int16_t>(stored);
  if (!reader.Close()) return Failed(reader);
  return {LoadResult::Status::Loaded};
}

}  // namespace enzsplit
