#include "enzcat/check_command.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "catalogue/file_system.h"
#include "catalogue/line_reader.h"
#include "catalogue/load_catalogue.h"
#include "catalogue/site_analysis.h"
#include "console/visible_text.h"
#include "enzcat/line_findings.h"
#include "enzcat/text_file.h"

namespace enzsplit::enzcat {
namespace {

struct Entry {
  std::string_view line;
  EntrySite site;
};

// Reads every line of a catalogue with enzsplit's own reader, handing each to `visit`. At the
// end, `ctrlZ` says where a Ctrl-Z stopped the data before the end of the file, if one did.
struct CtrlZ {
  bool early = false;
  long line = 0;
  std::size_t column = 0;
};

int ReadCatalogue(const std::string& path,
                  const std::function<void(const LineReader&, std::string_view)>& visit,
                  CtrlZ& ctrlZ) {
  PosixFileSystem files;
  SourceReader source(files);
  if (!source.Open(path.c_str())) return source.failure().errorNumber;
  LineReader lines(source);
  ReadBuffer line;
  for (;;) {
    const LineReader::Status status = lines.Next(line);
    if (status == LineReader::Status::Failed) return source.failure().errorNumber;
    if (status == LineReader::Status::EndOfData) break;
    visit(lines, line.view());
  }
  if (lines.endedAtCtrlZ()) {
    source.Advance();
    int next;
    if (!source.Peek(next)) return source.failure().errorNumber;
    ctrlZ.early = next != SourceReader::kEnd;
    if (lines.lastLineEnded() || lines.lineNumber() == 0) {
      ctrlZ.line = lines.lineNumber() + 1;
      ctrlZ.column = 1;
    } else {
      ctrlZ.line = lines.lineNumber();
      ctrlZ.column = lines.fullLength() + 1;
    }
  }
  if (!source.Close()) return source.failure().errorNumber;
  return 0;
}

// The name of an entry: columns 1-24 without the blanks that fill them.
std::string_view NameOf(std::string_view line) {
  std::string_view name = line.substr(0, kSequenceColumn - 1);
  const std::size_t last = name.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

std::string FormatLength(double length) {
  char text[16];
  std::snprintf(text, sizeof text, length == static_cast<int>(length) ? "%.0f" : "%.1f", length);
  return text;
}

void Print(std::string_view text) {
  WriteAll(STDOUT_FILENO, text);
}

}  // namespace

int RunCheck(const std::vector<std::string>& paths) {
  int status = 0;
  for (const std::string& path : paths) {
    std::vector<Finding> findings;
    std::unordered_map<std::string, long> firstLineOfName;
    long entries = 0, palindromic = 0, six = 0, five = 0;
    CtrlZ ctrlZ;
    const auto visit = [&](const LineReader& lines, std::string_view line) {
      ++entries;
      FindInLine(line, lines.fullLength(), lines.lineNumber(), findings);
      const std::string name(NameOf(line));
      if (!name.empty()) {
        auto [first, added] = firstLineOfName.emplace(name, lines.lineNumber());
        if (!added) {
          findings.push_back({lines.lineNumber(), 1,
                              "the name " + VisibleText(name) + " appears again (first on line " +
                                  std::to_string(first->second) + ")"});
        }
      }
      const EntrySite site = SiteOfLine(line);
      palindromic += IsPalindromicSite(site);
      six += EffectiveLength(site) >= 6.0;
      five += EffectiveLength(site) >= 5.0;
      if (entries == MaxEntries + 1) {
        findings.push_back({lines.lineNumber(), 1,
                            "more than 300 entries from here: enzsplit refuses the whole file"});
      }
    };
    if (int error = ReadCatalogue(path, visit, ctrlZ)) {
      ReportSystemError(path, error);
      status = 2;
      continue;
    }
    if (ctrlZ.early) {
      findings.push_back(
          {ctrlZ.line, ctrlZ.column, "Ctrl-Z before the end of the file: what follows is ignored"});
    }
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    const std::string shownPath = VisibleText(path);
    std::string report;
    for (const Finding& finding : findings) {
      report += shownPath + ":" + std::to_string(finding.line) + ":" +
                std::to_string(finding.column) + ": " + finding.text + "\n";
    }
    report += shownPath + ": " + std::to_string(entries) + " entries, " +
              std::to_string(palindromic) + " palindromic, " + std::to_string(six) +
              " in 6BASE.ENZ, " + std::to_string(five) + " in 5BASE.ENZ, " +
              std::to_string(findings.size()) + (findings.size() == 1 ? " finding" : " findings") +
              "\n";
    Print(report);
    if (!findings.empty() && status == 0) status = 1;
  }
  return status;
}

int RunTable(const std::string& path) {
  constexpr const char* kRow = "%-24s %-25s %-11s %6s  %s\n";
  char row[200];
  std::snprintf(row, sizeof row, kRow, "name", "site", "palindromic", "length", "subfiles");
  std::string table = row;
  const auto visit = [&](const LineReader&, std::string_view line) {
    const EntrySite site = SiteOfLine(line);
    const bool symmetric = IsPalindromicSite(site);
    const double length = EffectiveLength(site);
    std::string subfiles = "ALL";
    if (symmetric) subfiles += " ALLSYMM";
    if (length >= 6.0) subfiles += " 6BASE";
    if (length >= 5.0) subfiles += " 5BASE";
    std::snprintf(row, sizeof row, kRow, VisibleText(NameOf(line)).c_str(),
                  VisibleText(site.view()).c_str(), symmetric ? "yes" : "no",
                  FormatLength(length).c_str(), subfiles.c_str());
    table += row;
  };
  CtrlZ ctrlZ;
  if (int error = ReadCatalogue(path, visit, ctrlZ)) {
    ReportSystemError(path, error);
    return 2;
  }
  Print(table);
  return 0;
}

}  // namespace enzsplit::enzcat
