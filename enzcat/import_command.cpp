/*
 * Builds a catalogue from a withrefm file in memory and writes it out in one step at the end.
 * RunImport reads the records, lets Select choose among them, makes and checks a catalogue line
 * for each, then sorts and writes the lines. Problems with single enzymes are reported and passed
 * over, while unreadable input or too many lines end the run before any output. One status value
 * travels through Select and the loop after it.
 */
#include "enzcat/import_command.h"

#include <unistd.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/enzyme_catalogue.h"
#include "console/visible_text.h"
#include "enzcat/name_list.h"
#include "enzcat/rebase_site.h"
#include "enzcat/text_file.h"
#include "enzcat/withrefm_reader.h"

namespace enzsplit::enzcat {
namespace {

// Points into the records given to Select, so those must outlive it; RunImport keeps them in
// `contents` until it returns.
struct Selected {
  const RebaseRecord* record;
  std::string name;  // as the catalogue will write it
  bool listed;       // asked for by name
};

void Say(std::string_view text) {
  // The line end is added after VisibleText, so it is not part of the text that is converted.
  WriteAll(STDERR_FILENO, VisibleText(text) + "\n");
}

// The enzymes the options ask for, in the withrefm file's order (or the list's).
std::vector<Selected> Select(const std::vector<RebaseRecord>& records,
                             const std::vector<ListedName>* listed, const ImportOptions& options,
                             int& status) {
  std::vector<Selected> selected;
  if (listed == nullptr) {
    for (const RebaseRecord& record : records) selected.push_back({&record, record.name, false});
  } else {
    std::unordered_map<std::string, const RebaseRecord*> byName;
    // emplace keeps the first record when a name occurs twice.
    for (const RebaseRecord& record : records) byName.emplace(record.name, &record);
    const auto known = [&](const std::string& name) { return byName.contains(name); };
    for (const ListedName& name : *listed) {
      if (auto match = MatchListedName(name.name, known)) {
        // The name is the one from the list, while the record is found under the name that
        // matched, which may be spelled differently.
        selected.push_back({byName.at(*match), name.name, true});
      } else {
        // Dereferencing namesFile relies on the caller passing a list only when that option is
        // set.
        Say(*options.namesFile + ":" + std::to_string(name.line) + ": " + name.name +
            " is not in " + options.withrefm);
        status = 1;
      }
    }
  }
  if (options.commercialOnly) {
    std::erase_if(selected, [](const Selected& s) { return s.record->commercialSources.empty(); });
  }
  return selected;
}

}  // namespace

int RunImport(const ImportOptions& options) {
  std::string text;
  if (int error = ReadWholeFile(options.withrefm.c_str(), text)) {
    ReportSystemError(options.withrefm, error);
    return 2;
  }
  const WithrefmContents contents = ReadWithrefm(text);
  if (contents.error) {
    Say(options.withrefm + ":" + std::to_string(contents.error->line) +
        ": not a withrefm file as expected: " + contents.error->message + "; nothing written");
    return 2;
  }
  std::vector<ListedName> listed;
  if (options.namesFile) {
    std::string names;
    if (int error = ReadWholeFile(options.namesFile->c_str(), names)) {
      ReportSystemError(*options.namesFile, error);
      return 2;
    }
    listed = ReadNameList(names);
  }

  int status = 0;
  // A null list means every record, an empty one means none: a names file without names must not
  // select the whole of REBASE.
  const std::vector<Selected> selected =
      Select(contents.records, options.namesFile ? &listed : nullptr, options, status);

  std::vector<std::string> lines;
  std::set<std::string, std::less<>> written;
  for (const Selected& enzyme : selected) {
    const RebaseRecord& record = *enzyme.record;
    CatalogueEntry entry = MakeCatalogueEntry(enzyme.name, record.site);
    // A name is recorded only once its entry is good. If the first of two entries of a name is
    // refused, the second can still be written; if the first is good, the second is skipped.
    if (entry.ok && !written.insert(enzyme.name).second) {
      entry = {false, {}, "the name appears again"};
    }
    if (!entry.ok) {
      Say(options.withrefm + ":" + std::to_string(record.nameLine) + ": " + enzyme.name +
          " skipped: " + entry.reason);
      // Without a names file a skipped enzyme leaves the status at 0.
      if (enzyme.listed) status = 1;
      continue;
    }
    lines.push_back(std::move(entry.line));
  }

  // Counts the lines that would be written, so skipped enzymes do not use up the limit. It stands
  // before the output, which leaves an existing output file untouched.
  if (lines.size() > static_cast<std::size_t>(MaxEntries)) {
    Say("enzcat: " + std::to_string(lines.size()) +
        " enzymes selected; a catalogue holds at most " + std::to_string(MaxEntries) +
        " (enzsplit refuses more): nothing written");
    return 1;
  }
  // enzsplit's order: bytewise by whole lines.
  std::sort(lines.begin(), lines.end());
  std::string catalogue;
  for (const std::string& line : lines) catalogue += line + "\r\n";

  const int error =
      options.output ? ReplaceFile(*options.output, catalogue) : WriteAll(STDOUT_FILENO, catalogue);
  if (error != 0) {
    ReportSystemError(options.output ? *options.output : "standard output", error);
    return 2;
  }
  // A 1 here still means that the catalogue was written, without the listed enzymes reported
  // above.
  return status;
}

}  // namespace enzsplit::enzcat
