#include "enzcat/diff_command.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "catalogue/load_catalogue.h"
#include "catalogue/subfile_writer.h"
#include "enzcat/catalogue_file.h"
#include "enzcat/command_io.h"
#include "enzcat/text_input.h"
#include "text/visible_text.h"

namespace enzsplit::enzcat {
namespace {

// An entry as the subfiles see it: its site, where its cut is, and which subfiles hold it.
struct Entry {
  long line = 0;
  std::string shown;  // columns 25-49 as written, without the blanks after them
  EntrySite site;
  std::size_t cut = std::string::npos;  // the slash's place in columns 25-49
  std::array<bool, std::size(kSubfiles)> in{};
};

// By name, each name's entries in file order: enzsplit writes every entry of a repeated name,
// so the k-th entry of a name in one catalogue is compared with the k-th in the other.
using Catalogue = std::map<std::string, std::vector<Entry>>;

// Reads at most kMaxDiffEntries entries; `entries` counts one more when the file has more.
InputFailure Read(FileSystem& files, const std::string& path, Catalogue& catalogue, long& entries) {
  CtrlZ ctrlZ;
  return ReadCatalogue(
      files, path,
      [&](const LineReader& lines, std::string_view line) {
        if (++entries > kMaxDiffEntries) return;
        Entry entry;
        entry.line = lines.lineNumber();
        const std::string_view columns =
            line.size() >= kSequenceColumn ? line.substr(kSequenceColumn - 1, EntrySite::kCapacity)
                                           : std::string_view();
        entry.shown = columns.substr(0, columns.find_last_not_of(' ') + 1);
        entry.cut = columns.find('/');
        entry.site = SiteOfLine(line);
        for (std::size_t k = 0; k < entry.in.size(); ++k)
          entry.in[k] = kSubfiles[k].rule(entry.site);
        catalogue[std::string(NameOf(line))].push_back(std::move(entry));
      },
      ctrlZ, kMaxDiffEntries);
}

// "enters 6BASE.ENZ; leaves ALLSYMM.ENZ", from the subfiles held before and after.
std::string Movement(const std::array<bool, std::size(kSubfiles)>& before,
                     const std::array<bool, std::size(kSubfiles)>& after) {
  std::string enters, leaves;
  for (std::size_t k = 0; k < before.size(); ++k) {
    std::string& list = after[k] ? enters : leaves;
    if (before[k] != after[k]) list += std::string(list.empty() ? "" : " ") + kSubfiles[k].name;
  }
  std::string text;
  if (!enters.empty()) text += "enters " + enters;
  if (!leaves.empty()) text += (text.empty() ? "" : "; ") + ("leaves " + leaves);
  return text.empty() ? "the same subfiles" : text;
}

// The name, and for a repeated name which of its entries ("EcoRI #2"), padded to column 24.
std::string Padded(std::string_view name, std::size_t occurrence) {
  std::string text = VisibleText(name);
  if (occurrence > 0) text += " #" + std::to_string(occurrence + 1);
  if (text.size() < kSequenceColumn - 1) text.resize(kSequenceColumn - 1, ' ');
  return text;
}

// "EcoRI appears 2 times in new.enz (lines 3 and 4)", for a name with several entries.
std::string Repeats(std::string_view name, const std::vector<Entry>& entries,
                    const std::string& path) {
  std::string lines;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (k > 0) lines += k + 1 == entries.size() ? " and " : ", ";
    lines += std::to_string(entries[k].line);
  }
  return "! " + VisibleText(name) + " appears " + std::to_string(entries.size()) + " times in " +
         VisibleText(path) + " (lines " + lines + "): its entries are compared in order\n";
}

}  // namespace

int RunDiff(const CommandIo& io, const std::string& oldPath, const std::string& newPath) {
  Catalogue before, after;
  for (auto [path, catalogue] : {std::pair{&oldPath, &before}, std::pair{&newPath, &after}}) {
    long entries = 0;
    if (const InputFailure failure = Read(io.files, *path, *catalogue, entries)) {
      ReportInputFailure(io, *path, failure);
      return 2;
    }
    if (entries > kMaxDiffEntries) {
      ReportProblem(io, *path + ": more than " + std::to_string(kMaxDiffEntries) +
                            " entries; diff compares catalogues of at most " +
                            std::to_string(kMaxDiffEntries));
      return 2;
    }
  }
  const std::array<bool, std::size(kSubfiles)> none{};
  const std::vector<Entry> noEntries;
  long onlyOld = 0, onlyNew = 0, changed = 0, same = 0;
  OutputStream out(io.files, io.out);
  const auto onlyIn = [&](char mark, const std::string& path, std::string_view name,
                          std::size_t occurrence, const Entry& entry, bool old) {
    out.Write(std::string(1, mark) + " " + Padded(name, occurrence) + VisibleText(entry.shown) +
              "   only in " + VisibleText(path) + ":" + std::to_string(entry.line) + "; " +
              (old ? Movement(entry.in, none) : Movement(none, entry.in)) + "\n");
  };
  // Both catalogues in name order, side by side; within a name, entry by entry.
  auto o = before.begin(), n = after.begin();
  while (o != before.end() || n != after.end()) {
    const bool inOld = o != before.end() && (n == after.end() || o->first <= n->first);
    const bool inNew = n != after.end() && (o == before.end() || n->first <= o->first);
    const std::string& name = inOld ? o->first : n->first;
    const std::vector<Entry>& was = inOld ? o->second : noEntries;
    const std::vector<Entry>& is = inNew ? n->second : noEntries;
    if (was.size() > 1) out.Write(Repeats(name, was, oldPath));
    if (is.size() > 1) out.Write(Repeats(name, is, newPath));
    for (std::size_t k = 0; k < std::max(was.size(), is.size()); ++k) {
      if (k >= is.size()) {
        ++onlyOld;
        onlyIn('-', oldPath, name, k, was[k], true);
      } else if (k >= was.size()) {
        ++onlyNew;
        onlyIn('+', newPath, name, k, is[k], false);
      } else if (const bool siteChanged = was[k].site != is[k].site,
                 cutChanged = was[k].cut != is[k].cut;
                 siteChanged || cutChanged) {
        ++changed;
        const std::string what = siteChanged && cutChanged ? "site and cut"
                                 : siteChanged             ? "site"
                                                           : "cut";
        out.Write("~ " + Padded(name, k) + VisibleText(was[k].shown) + " -> " +
                  VisibleText(is[k].shown) + "   " + what + " changed, lines " +
                  std::to_string(was[k].line) + " and " + std::to_string(is[k].line) + "; " +
                  Movement(was[k].in, is[k].in) + "\n");
      } else {
        ++same;
      }
    }
    if (inOld) ++o;
    if (inNew) ++n;
  }
  out.Write(VisibleText(oldPath) + " -> " + VisibleText(newPath) + ": " + std::to_string(onlyOld) +
            " only in the old, " + std::to_string(onlyNew) + " only in the new, " +
            std::to_string(changed) + " changed, " + std::to_string(same) + " the same\n");
  if (int error = out.Finish()) {
    ReportSystemError(io, "standard output", error);
    return 2;
  }
  return onlyOld + onlyNew + changed > 0 ? 1 : 0;
}

}  // namespace enzsplit::enzcat
