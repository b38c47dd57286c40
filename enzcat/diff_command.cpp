#include "enzcat/diff_command.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "catalogue/load_catalogue.h"
#include "catalogue/subfile_writer.h"
#include "enzcat/catalogue_file.h"
#include "enzcat/command_io.h"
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

using Catalogue = std::map<std::string, Entry>;  // by name; the first entry of a name counts

int Read(FileSystem& files, const std::string& path, Catalogue& catalogue) {
  CtrlZ ctrlZ;
  return ReadCatalogue(
      files, path,
      [&](const LineReader& lines, std::string_view line) {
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
        catalogue.emplace(std::string(NameOf(line)), std::move(entry));
      },
      ctrlZ);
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

std::string Padded(std::string_view name) {
  std::string text = VisibleText(name);
  if (text.size() < kSequenceColumn - 1) text.resize(kSequenceColumn - 1, ' ');
  return text;
}

}  // namespace

int RunDiff(const CommandIo& io, const std::string& oldPath, const std::string& newPath) {
  Catalogue before, after;
  for (auto [path, catalogue] : {std::pair{&oldPath, &before}, std::pair{&newPath, &after}}) {
    if (int error = Read(io.files, *path, *catalogue)) {
      ReportSystemError(io, *path, error);
      return 2;
    }
  }
  const std::array<bool, std::size(kSubfiles)> none{};
  long onlyOld = 0, onlyNew = 0, changed = 0, same = 0;
  OutputStream out(io.files, io.out);
  // Both catalogues in name order, side by side.
  auto o = before.begin(), n = after.begin();
  while (o != before.end() || n != after.end()) {
    if (n == after.end() || (o != before.end() && o->first < n->first)) {
      ++onlyOld;
      out.Write("- " + Padded(o->first) + VisibleText(o->second.shown) + "   only in " +
                VisibleText(oldPath) + ":" + std::to_string(o->second.line) + "; " +
                Movement(o->second.in, none) + "\n");
      ++o;
    } else if (o == before.end() || n->first < o->first) {
      ++onlyNew;
      out.Write("+ " + Padded(n->first) + VisibleText(n->second.shown) + "   only in " +
                VisibleText(newPath) + ":" + std::to_string(n->second.line) + "; " +
                Movement(none, n->second.in) + "\n");
      ++n;
    } else {
      const Entry& was = o->second;
      const Entry& is = n->second;
      const bool siteChanged = was.site != is.site, cutChanged = was.cut != is.cut;
      if (siteChanged || cutChanged) {
        ++changed;
        const std::string what = siteChanged && cutChanged ? "site and cut"
                                 : siteChanged             ? "site"
                                                           : "cut";
        out.Write("~ " + Padded(o->first) + VisibleText(was.shown) + " -> " +
                  VisibleText(is.shown) + "   " + what + " changed, lines " +
                  std::to_string(was.line) + " and " + std::to_string(is.line) + "; " +
                  Movement(was.in, is.in) + "\n");
      } else {
        ++same;
      }
      ++o;
      ++n;
    }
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
