// Feeds arbitrary bytes to `enzcat map --format tsv` as ENZYMES (a catalogue, a withrefm file
// or EMBOSS's pattern file, told by their content) against the example plasmid, and checks what
// must hold for any input: no crash and no sanitizer report, every file closed, and every place
// the TSV gives within the plasmid, each fragment as long as its ends say.
//
// Input layout: ENZYMES, then optionally "\n%%\n" and the pattern file's reference file, then
// "\n%%\n" and its supplier file (NAME.ref and NAME.sup beside NAME.enz). With a catalogue, the
// second part is also REBASE's file of --rebase. The input's length chooses the options: none,
// --fragments, --commercial or --supplier BN (the last two with REBASE's file only), and the
// output: one in four the text a person reads, the others the TSV, checked.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compression/input_kind.h"
#include "enzcat/sources/map_enzymes.h"
#include "enzcat/writers/map_tsv.h"
#include "fuzz/fuzz_require.h"
#include "fuzz/map_in_memory.h"
#include "sequence/sequence_file.h"

namespace {

using namespace enzsplit;
using namespace enzsplit::fuzz;

// The example plasmid's file, read once through the real file system.
std::string PlasmidFile() {
  PosixFileSystem disk;
  const int fd = disk.OpenForReading(ENZSPLIT_PLASMID);
  Require(fd >= 0, "the example plasmid is there");
  std::string text;
  char buffer[4096];
  long n = 0;
  while ((n = disk.Read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
  Require(n == 0 && disk.Close(fd) == 0, "the example plasmid is read");
  return text;
}

// Its one record, as map reads it.
struct Plasmid {
  std::string file;
  std::string name;
  std::size_t length = 0;
  bool circular = false;
};

Plasmid ReadPlasmid() {
  Plasmid plasmid;
  plasmid.file = PlasmidFile();
  MemoryFileSystem files;
  files.SetFile("p.gb", plasmid.file);
  SequenceInput input(files, "p.gb");
  SequenceFailure failure;
  SequenceRecord record;
  Require(input.Open(failure) && input.Next(record, failure) == SequenceInput::Step::Record,
          "the example plasmid reads as a record");
  plasmid.name = record.name;
  plasmid.length = record.bases.size();
  plasmid.circular = record.circular;
  Require(input.Next(record, failure) == SequenceInput::Step::End, "the plasmid is one record");
  return plasmid;
}

// The input's parts between lines "%%": at most three.
std::vector<std::string> Parts(std::string_view bytes) {
  constexpr std::string_view kBetween = "\n%%\n";
  std::vector<std::string> parts;
  while (parts.size() < 2) {
    const std::size_t at = bytes.find(kBetween);
    if (at == std::string_view::npos) break;
    parts.emplace_back(bytes.substr(0, at + 1));
    bytes.remove_prefix(at + kBetween.size());
  }
  parts.emplace_back(bytes);
  return parts;
}

// Each fragment lies within the plasmid, from `start` to `end` round its origin, as long as the
// two say.
void RequireFragmentWithin(const TsvRow& row, const Plasmid& plasmid) {
  // sequence, digest, start, end, length, left, right
  const auto start = BaseNumber(row[2]), end = BaseNumber(row[3]), length = BaseNumber(row[4]);
  const std::size_t size = plasmid.length;
  Require(start && end && length, "a fragment gives its ends and its length");
  Require(*start >= 1 && *start <= size && *end >= 1 && *end <= size,
          "a fragment lies within the plasmid");
  const std::size_t spanned = *start <= *end ? *end - *start + 1 : size - *start + 1 + *end;
  Require(*length == spanned, "a fragment is as long as its ends say");
  Require(plasmid.circular || *start <= *end, "a linear fragment does not wrap");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Plasmid plasmid = ReadPlasmid();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> parts = Parts(bytes);
  MemoryFileSystem files;
  files.SetFile("p.gb", plasmid.file);
  files.SetFile("e.enz", parts[0]);
  if (parts.size() > 1) files.SetFile("e.ref", parts[1]);
  if (parts.size() > 2) files.SetFile("e.sup", parts[2]);
  const bool text = size / 4 % 4 == 0;
  std::vector<std::string> arguments = {"--format", text ? "text" : "tsv"};
  const InputKind kind = FormatOfText(parts[0]).kind;
  const bool rebase = kind == InputKind::Withrefm || kind == InputKind::EmbossPattern;
  if (parts.size() > 1 && !rebase) arguments.insert(arguments.end(), {"--rebase", "e.ref"});
  // A catalogue alone has no suppliers to choose by.
  const std::size_t options = size % (rebase || parts.size() > 1 ? 4 : 2);
  if (options == 1) arguments.emplace_back("--fragments");
  if (options == 2) arguments.emplace_back("--commercial");
  if (options == 3) arguments.insert(arguments.end(), {"--supplier", "BN"});
  arguments.insert(arguments.end(), {"e.enz", "p.gb"});
  const MapRun run = RunMap(files, arguments);
  if (text) return 0;
  if (options == 1) {
    for (const TsvRow& row : TsvRows(run.out, enzcat::kFragmentsHeader, 7)) {
      Require(row[0] == plasmid.name, "every line names the plasmid");
      RequireFragmentWithin(row, plasmid);
    }
    return 0;
  }
  for (const TsvRow& row : TsvRows(run.out, enzcat::kBreaksHeader, 7)) {
    Require(row[0] == plasmid.name, "every line names the plasmid");
    const char* problem = BreakProblem(row, plasmid.length, plasmid.circular, 0);
    Require(problem == nullptr, problem);
  }
  return 0;
}
