/*
 * Runs the map command wholly in memory and checks its TSV for the fuzzers. RunMap captures what
 * the command prints, TsvRows cuts that text into fields, and BreakProblem judges one row, reading
 * its numbers through BaseNumber. Broken layout aborts through Require, while a bad row comes back
 * as a message.
 */
#include "fuzz/map_in_memory.h"

#include "enzcat/cli/command_io.h"
#include "enzcat/enzcat_command.h"
#include "files/temporary_file_guard.h"
#include "fuzz/fuzz_require.h"

namespace enzsplit::fuzz {

MapRun RunMap(MemoryFileSystem& files, const std::vector<std::string>& arguments) {
  files.AddFifo("stdout");
  files.AddFifo("stderr");
  NoTemporaryFileWatch watch;
  const int out = files.OpenForWriting("stdout"), err = files.OpenForWriting("stderr");
  const enzcat::CommandIo io{files, watch, out, err};
  std::vector<std::string> command = {"map"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  MapRun run;
  run.status = enzcat::RunEnzcat(io, command);
  files.Close(out);
  files.Close(err);
  // Both output descriptors are closed by now, so anything still counted was left open by the
  // command.
  Require(files.OpenCount() == 0, "map closes every file it opened");
  run.out = *files.File("stdout");
  run.err = *files.File("stderr");
  Require(run.status >= 0 && run.status <= 2, "map exits 0, 1 or 2");
  return run;
}

std::vector<TsvRow> TsvRows(std::string_view out, std::string_view header, std::size_t columns) {
  std::vector<TsvRow> rows;
  // No output at all passes without a header; the caller's loop then checks nothing.
  if (out.empty()) return rows;
  Require(out.starts_with(header), "the TSV starts with its header");
  Require(out.ends_with('\n'), "the TSV's last line is ended");
  out.remove_prefix(header.size());
  while (!out.empty()) {
    const std::string_view line = out.substr(0, out.find('\n'));
    // Also drops the newline, which the check on the last line guarantees is there.
    out.remove_prefix(line.size() + 1);
    TsvRow& row = rows.emplace_back();
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', start);
      // At the last field `tab` is npos, and substr clamps the huge count to the line's end.
      row.push_back(line.substr(start, tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    Require(row.size() == columns, "every TSV line has its columns, no tab inside a field");
  }
  return rows;
}

std::optional<std::size_t> BaseNumber(std::string_view field) {
  // Ten digits cannot overflow a 64-bit size_t.
  if (field.empty() || field.size() > 10) return std::nullopt;
  std::size_t value = 0;
  for (const char digit : field) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(digit - '0');
  }
  return value;
}

// Needs seven columns. Null also promises that row[2] is a number, which HitProblem dereferences
// unchecked.
const char* BreakProblem(const TsvRow& row, std::size_t length, bool circular,
                         std::size_t siteLength) {
  // sequence, enzyme, site_start, strand, cut, bottom_cut, ends
  const std::optional<std::size_t> start = BaseNumber(row[2]);
  if (!start || *start < 1 || *start > length) return "a site starts within its record";
  // With length 100 and a site of 6, start 95 fits (94 + 6) and 96 does not.
  if (!circular && *start - 1 + siteLength > length) return "a site lies within a linear record";
  if (row[3] != "+" && row[3] != "-") return "a strand is + or -";
  if (row[4] == "-") {
    if (row[5] != "-" || row[6] != "-") return "a site without a break has no cuts and no ends";
    return nullptr;
  }
  // A cut after the last base parts it from the first on a circle, but parts nothing on a linear
  // record.
  const std::size_t last = circular ? length : length - 1;
  for (const std::string_view cut : {row[4], row[5]}) {
    const std::optional<std::size_t> after = BaseNumber(cut);
    if (!after || *after < 1 || *after > last) return "a cut lies within its record";
  }
  if (row[6].empty() || row[6] == "-") return "a break says its ends";
  return nullptr;
}

}  // namespace enzsplit::fuzz
