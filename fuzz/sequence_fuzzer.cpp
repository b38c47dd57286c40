// Feeds arbitrary bytes to `enzcat map --format tsv` as a sequence file, with a small catalogue,
// and checks what must hold for any input: the file as it is (read in pieces of 1 to 64 bytes),
// gzip-compressed, bzip2-compressed and with its LF line ends made CR LF gives the same status,
// TSV and messages; and every line of the TSV is a hit of its record, as the sequence reader
// hands the records out: the site there on its strand, within the record, cut where its slash
// says.
#include <bzlib.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compression/compression_kind.h"
#include "enzcat/writers/map_tsv.h"
#include "enzyme/catalogue_notation.h"
#include "fuzz/fuzz_require.h"
#include "fuzz/hit_check.h"
#include "fuzz/map_in_memory.h"
#include "sequence/base_buffer.h"
#include "sequence/sequence_file.h"
#include "text/visible_text.h"

namespace {

using namespace enzsplit;
using namespace enzsplit::fuzz;

// Sites of the kinds the search tells apart: palindromic and not, cut inside the site, before
// it, after it or not known, this catalogue's codes, N's inside and on one side of a palindromic
// core; four to six bases, as a site of seven or more makes each run build tables four times the
// size, a cost that is no part of reading the file.
struct CatalogueEnzyme {
  std::string_view name, site;
};
constexpr CatalogueEnzyme kEnzymes[] = {
    {"EcoRI", "G/AATTC"}, {"NlaIII", "CATG/"}, {"Tail", "GACGC/"},   {"Front", "/CCPGG"},
    {"AccI", "GT/VWAC"},  {"FokI", "GGATG"},   {"BsaJI", "C/CNNGG"}, {"TaqI", "T/CGA"},
    {"Core", "NN/TNA"},   {"MspI", "C/CGG"},
};

std::string Catalogue() {
  std::string text;
  for (const CatalogueEnzyme& enzyme : kEnzymes) {
    std::string line(enzyme.name);
    line.resize(24, ' ');
    text += line + std::string(enzyme.site) + "\r\n";
  }
  return text;
}

// The site of each enzyme of the catalogue, as map reads it.
const EnzymeSite& SiteOf(std::string_view name) {
  static const std::vector<EnzymeSite> sites = [] {
    std::vector<EnzymeSite> read;
    for (const CatalogueEnzyme& enzyme : kEnzymes)
      read.push_back(*ReadCatalogueSite(enzyme.site).site);
    return read;
  }();
  for (std::size_t k = 0; k < std::size(kEnzymes); ++k) {
    if (kEnzymes[k].name == name) return sites[k];
  }
  Require(false, "the TSV names an enzyme of the catalogue");
  return sites[0];
}

std::string Gzip(std::string_view text) {
  z_stream stream{};
  Require(deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK, "gzip");
  std::string packed(deflateBound(&stream, text.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  Require(deflate(&stream, Z_FINISH) == Z_STREAM_END, "gzip compresses whole");
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

std::string Bzip2(std::string_view text) {
  std::string packed(text.size() + text.size() / 100 + 600, '\0');
  auto size = static_cast<unsigned>(packed.size());
  Require(BZ2_bzBuffToBuffCompress(packed.data(), &size, const_cast<char*>(text.data()),
                                   static_cast<unsigned>(text.size()), 1, 0, 0) == BZ_OK,
          "bzip2 compresses whole");
  packed.resize(size);
  return packed;
}

// Every LF that does not end a CR LF made CR LF. A line ends at LF, CR LF or a CR alone, so the
// file keeps its lines and every line its content: a FASTQ read's quality values, say, are
// counted on its lines without their ends, and a CR is never one of them. An LF after a CR is
// left as it is: made CR LF, it would add a blank line after the CR's own, another file.
std::string WithCrLf(std::string_view text) {
  std::string converted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += '\r';
    converted += text[i];
  }
  return converted;
}

MapRun MapSequenceFile(std::string contents, std::size_t readLimit) {
  MemoryFileSystem files;
  files.SetFile("lab.enz", Catalogue());
  files.SetFile("s", std::move(contents));
  files.SetReadLimit(readLimit);
  return RunMap(files, {"--format", "tsv", "lab.enz", "s"});
}

// A record as map names it in the TSV, with its bases and topology.
struct RecordRead {
  std::string name;
  std::string bases;
  bool circular;
};

// The records of a file read `readLimit` bytes at a time, as map reads them: damaged compressed
// data stops the reading sooner or later after the records before it.
std::vector<RecordRead> RecordsOf(std::string contents, std::size_t readLimit) {
  MemoryFileSystem files;
  files.SetFile("s", std::move(contents));
  files.SetReadLimit(readLimit);
  SequenceInput input(files, "s", BaseBoundOfThisMachine());
  std::vector<RecordRead> records;
  SequenceFailure failure;
  if (!input.Open(failure)) return records;
  SequenceRecord record;
  for (;;) {
    const SequenceInput::Step step = input.Next(record, failure);
    if (step == SequenceInput::Step::End || step == SequenceInput::Step::Failed) break;
    if (step == SequenceInput::Step::Record) {
      records.push_back({VisibleText(record.name), std::string(record.bases), record.circular});
    }
  }
  return records;
}

// Each line is a hit of its record. A record's lines come together, after those of the records
// before it; as names may repeat, a line is taken for the first record from the last one's on
// that bears its name (cut in the TSV) and holds the hit.
void RequireHitsOfRecords(std::string_view out, const std::vector<RecordRead>& records) {
  std::size_t at = 0;
  for (const TsvRow& row : TsvRows(out, enzcat::kBreaksHeader, 7)) {
    const EnzymeSite& site = SiteOf(row[1]);
    const char* problem = "a TSV line names no record read after the last line's";
    for (; at < records.size(); ++at) {
      const RecordRead& record = records[at];
      if (!record.name.starts_with(row[0])) continue;
      problem = HitProblem(row, record.bases, record.circular, site);
      if (problem == nullptr) break;
    }
    // The problem with the last record of its name.
    Require(problem == nullptr, problem);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Reads of 1 to 64 bytes, or whole, chosen by the input's length, so that lines, CR LF pairs
  // and headers straddle the reader's refills.
  const std::size_t readLimit = size % 65;
  const MapRun plain = MapSequenceFile(std::string(bytes), readLimit);
  RequireHitsOfRecords(plain.out, RecordsOf(std::string(bytes), readLimit));
  // A file compressed already would be compressed twice.
  if (CompressionOf(bytes) != Compression::None) return 0;
  Require(MapSequenceFile(Gzip(bytes), 0) == plain, "gzip-compressed, the same map");
  Require(MapSequenceFile(Bzip2(bytes), 0) == plain, "bzip2-compressed, the same map");
  // The layout is told from the first 64 KiB: the CRs added could push its sign past them.
  const std::string crLf = WithCrLf(bytes);
  if (crLf.size() != size && crLf.size() <= 65536) {
    Require(MapSequenceFile(crLf, 0) == plain, "with CR LF line ends, the same map");
  }
  return 0;
}
