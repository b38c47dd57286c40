#include "enzcat/commands/diff_command.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "catalogue/load_catalogue.h"
#include "catalogue/subfile_writer.h"
#include "enzcat/cli/command_io.h"
#include "enzcat/cli/command_line.h"
#include "enzcat/sources/catalogue_file.h"
#include "enzcat/sources/name_lookup.h"
#include "text/listed.h"
#include "text/text_input.h"
#include "text/visible_text.h"
#include "text/wrapped.h"

namespace enzsplit::enzcat {
namespace {

// An entry as the subfiles see it: its site, where its cut is, and which subfiles hold it.
struct SubfileEntry {
  long line = 0;
  std::string shown;  // columns 25-49 as written, without the blanks after them
  EntrySite site;
  std::size_t cut = std::string::npos;  // the slash's place in columns 25-49
  std::array<bool, std::size(kSubfiles)> in{};
};

// By name, each name's entries in file order: enzsplit writes every entry of a repeated name,
// so the k-th entry of a name in one catalogue is compared with the k-th in the other.
using EntriesByName = std::map<std::string, std::vector<SubfileEntry>>;

// Reads at most kMaxDiffEntries entries; `entries` counts one more when the file has more.
InputFailure Read(FileSystem& files, const std::string& path, EntriesByName& catalogue,
                  long& entries) {
  CtrlZStop ctrlZ;
  return ReadCatalogue(
      files, path,
      [&](const LineReader& lines, std::string_view line) {
        if (++entries > kMaxDiffEntries) return;
        SubfileEntry entry;
        entry.line = lines.lineNumber();
        const std::string_view columns = SiteColumns(line);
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
std::string Repeats(std::string_view name, const std::vector<SubfileEntry>& entries,
                    const std::string& path) {
  const std::string lines =
      Listed(entries, "and", [](const SubfileEntry& entry) { return std::to_string(entry.line); });
  return Wrapped("! " + VisibleText(name) + " appears " + std::to_string(entries.size()) +
                     " times in " + VisibleText(path) + " (lines " + lines +
                     "): its entries are compared in order",
                 80, 4);
}

// Names only in one catalogue that the other writes otherwise (Acc1 and AccI, BamHI-HF and
// BamHI, ECORI and EcoRI), found as import finds a listed name: the old name's new spelling.
std::map<std::string, std::string> Renames(const EntriesByName& before,
                                           const EntriesByName& after) {
  std::vector<std::string> onlyOld, onlyNew;
  for (const auto& [name, entries] : before) {
    if (!after.contains(name)) onlyOld.push_back(name);
  }
  for (const auto& [name, entries] : after) {
    if (!before.contains(name)) onlyNew.push_back(name);
  }
  std::map<std::string, std::string> renames;
  std::set<std::string> taken;
  // Either catalogue may hold the looser spelling: the old names are looked up among the new
  // ones, then the new names among the old ones left.
  for (const bool oldFirst : {true, false}) {
    const std::vector<std::string>& listed = oldFirst ? onlyOld : onlyNew;
    const std::vector<std::string>& records = oldFirst ? onlyNew : onlyOld;
    NameLookup lookup(listed);
    for (const std::string& name : records) lookup.Offer(RebaseRecord{name, 0, {}, 0, {}, 0, {}});
    for (std::size_t index = 0; index < listed.size(); ++index) {
      const NameMatch match = lookup.Result(index);
      if (!match.found) continue;
      const std::string& oldName = oldFirst ? listed[index] : match.record.name;
      const std::string& newName = oldFirst ? match.record.name : listed[index];
      if (renames.contains(oldName) || taken.contains(newName)) continue;
      renames.emplace(oldName, newName);
      taken.insert(newName);
    }
  }
  return renames;
}

// Writes the lines of the differences and keeps their counts.
class DiffReport {
 public:
  DiffReport(OutputStream& out, const std::string& oldPath, const std::string& newPath,
             std::size_t siteWidth)
      : out_(out), oldPath_(oldPath), newPath_(newPath), siteWidth_(siteWidth) {}

  // The entries of one name (or of an old name and its new spelling), the k-th with the k-th.
  void Compare(std::string_view label, const std::vector<SubfileEntry>& was,
               const std::vector<SubfileEntry>& is, bool renamed) {
    static const std::array<bool, std::size(kSubfiles)> kNone{};
    for (std::size_t k = 0; k < std::max(was.size(), is.size()); ++k) {
      if (k >= is.size()) {
        ++onlyOld_;
        OnlyIn('-', oldPath_, label, k, was[k], Movement(was[k].in, kNone));
      } else if (k >= was.size()) {
        ++onlyNew_;
        OnlyIn('+', newPath_, label, k, is[k], Movement(kNone, is[k].in));
      } else {
        Changed(label, k, was[k], is[k], renamed);
      }
    }
  }
  void Write(std::string_view text) { out_.Write(text); }
  bool Differ() const { return onlyOld_ + onlyNew_ + changed_ + renamed_ > 0; }
  void Summary() {
    out_.Write(Wrapped(VisibleText(oldPath_) + " -> " + VisibleText(newPath_) + ": " +
                       std::to_string(onlyOld_) + " only in the old, " + std::to_string(onlyNew_) +
                       " only in the new, " + std::to_string(renamed_) + " renamed, " +
                       std::to_string(changed_) + " changed, " + std::to_string(same_) +
                       " the same"));
  }

 private:
  std::string Site(std::string_view shown, std::size_t width) const {
    std::string text = VisibleText(shown);
    if (text.size() < width) text.resize(width, ' ');
    return text;
  }
  // An entry's line: what changed, then the subfiles it enters or leaves, on a line of their
  // own where both do not fit 80 columns.
  // `columns` are the mark, the name and the sites, `what` what changed.
  void WriteEntry(const std::string& columns, const std::string& what,
                  const std::string& movement) {
    const std::string head = columns + "   " + what + ";";
    if (head.size() + 1 + movement.size() <= 80) {
      out_.Write(head + " " + movement + "\n");
    } else if (head.size() <= 80) {
      out_.Write(head + "\n" + Wrapped("    " + movement, 80, 4));
    } else {
      out_.Write(columns.substr(0, columns.find_last_not_of(' ') + 1) + "\n" +
                 Wrapped("    " + what + "; " + movement, 80, 4));
    }
  }
  void OnlyIn(char mark, const std::string& path, std::string_view label, std::size_t k,
              const SubfileEntry& entry, const std::string& movement) {
    const std::string columns =
        std::string(1, mark) + " " + Padded(label, k) + Site(entry.shown, 2 * siteWidth_ + 4);
    WriteEntry(columns, "only in " + VisibleText(path) + ":" + std::to_string(entry.line),
               movement);
  }
  void Changed(std::string_view label, std::size_t k, const SubfileEntry& was,
               const SubfileEntry& is, bool renamed) {
    const bool siteChanged = was.site != is.site, cutChanged = was.cut != is.cut;
    if (!siteChanged && !cutChanged && !renamed) {
      ++same_;
      return;
    }
    std::string what = siteChanged && cutChanged ? "site and cut changed"
                       : siteChanged             ? "site changed"
                       : cutChanged              ? "cut changed"
                                                 : "";
    if (renamed) {
      ++renamed_;
      what = what.empty() ? "renamed" : "renamed, " + what;
    } else {
      ++changed_;
    }
    std::string columns =
        "~ " + Padded(label, k) + Site(was.shown, siteWidth_) + " -> " + Site(is.shown, siteWidth_);
    WriteEntry(columns,
               what + ", lines " + std::to_string(was.line) + " and " + std::to_string(is.line),
               Movement(was.in, is.in));
  }

  OutputStream& out_;
  const std::string& oldPath_;
  const std::string& newPath_;
  std::size_t siteWidth_;
  long onlyOld_ = 0, onlyNew_ = 0, renamed_ = 0, changed_ = 0, same_ = 0;
};

// The widest site either catalogue shows, so that the columns after it line up.
std::size_t SiteWidth(const EntriesByName& before, const EntriesByName& after) {
  std::size_t width = 0;
  for (const EntriesByName* catalogue : {&before, &after}) {
    for (const auto& [name, entries] : *catalogue) {
      for (const SubfileEntry& entry : entries)
        width = std::max(width, VisibleText(entry.shown).size());
    }
  }
  return width;
}

}  // namespace

int RunDiff(const CommandIo& io, const std::string& oldPath, const std::string& newPath) {
  EntriesByName before, after;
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
  const std::map<std::string, std::string> renames = Renames(before, after);
  std::set<std::string> renamedTo;
  for (const auto& [from, to] : renames) renamedTo.insert(to);
  const std::vector<SubfileEntry> none;
  OutputStream out(io.files, io.out);
  DiffReport report(out, oldPath, newPath, SiteWidth(before, after));
  // Both catalogues in name order, side by side; an old name's new spelling is met with it.
  auto o = before.begin(), n = after.begin();
  while (o != before.end() || n != after.end()) {
    const bool inOld = o != before.end() && (n == after.end() || o->first <= n->first);
    const bool inNew = n != after.end() && (o == before.end() || n->first <= o->first);
    const std::string& name = inOld ? o->first : n->first;
    if (!inOld && renamedTo.contains(name)) {
      ++n;
      continue;
    }
    const std::vector<SubfileEntry>& was = inOld ? o->second : none;
    if (was.size() > 1) report.Write(Repeats(name, was, oldPath));
    if (const auto rename = renames.find(name); !inNew && rename != renames.end()) {
      const std::vector<SubfileEntry>& is = after.at(rename->second);
      if (is.size() > 1) report.Write(Repeats(rename->second, is, newPath));
      report.Compare(name + " -> " + rename->second, was, is, true);
    } else {
      const std::vector<SubfileEntry>& is = inNew ? n->second : none;
      if (is.size() > 1) report.Write(Repeats(name, is, newPath));
      report.Compare(name, was, is, false);
    }
    if (inOld) ++o;
    if (inNew) ++n;
  }
  report.Summary();
  if (int error = out.Finish()) {
    ReportOutputFailure(io, error);
    return 2;
  }
  return report.Differ() ? 1 : 0;
}

namespace {

constexpr CommandOption kDiffOptions[] = {kHelpOption};
constexpr CommandHelp kDiffHelp = {
    "Usage: enzcat diff OLD NEW\n"
    "\n"
    "Lists the enzymes only in catalogue OLD, only in NEW, renamed, and those whose\n"
    "site or cut changed, with the subfiles each enters or leaves, then a summary.\n"
    "Either may be gzip-, bzip2-, xz- or zstd-compressed, or - (standard input).\n"
    "\n",
    kDiffOptions,
    "\n"
    "Exit status: 0 the same enzymes with the same sites and cuts, 1 they differ, 2\n"
    "a file cannot be read, is binary, of another kind or past a bound (10,000\n"
    "entries), or the command line is wrong.\n"};

}  // namespace

int DiffCommand(const CommandIo& io, const std::vector<std::string>& arguments) {
  CommandOptions options("diff", arguments, kDiffOptions);
  std::string value;
  while (const auto code = options.Next(value)) {
    if (*code == kHelp) return Help(io, HelpText(kDiffHelp));
  }
  if (!options.problem().empty()) return UsageError(io, "diff", options.problem());
  const std::vector<std::string> files = options.Operands();
  if (files.size() != 2) return UsageError(io, "diff", "two catalogues are needed, OLD and NEW");
  if (StandardInputTwice({files[0], files[1]})) {
    return UsageError(io, "diff", "standard input (-) can be read only once");
  }
  if (const int status = RefuseClosedOutput(io)) return status;
  if (const int status = RefuseOutputOntoAnInput(io, {files[0], files[1]})) return status;
  return RunDiff(io, files[0], files[1]);
}

}  // namespace enzsplit::enzcat
