/*
 * Turns the value of --enzymes into asked names and words what each one matched. Every name
 * carries the place it came from, which later decides how a message about it is printed. A list
 * that fails has already been reported when false comes back.
 */
#include "enzcat/sources/asked_enzymes.h"

#include "enzcat/sources/name_list.h"
#include "text/listed.h"
#include "text/visible_text.h"

namespace enzsplit::enzcat {

std::string_view AskedListPath(std::string_view value) {
  // The view points into `value`, which must outlive it.
  return value.starts_with('@') ? value.substr(1) : std::string_view();
}

bool ReadAskedNames(const CommandIo& io, const std::string& value, std::vector<AskedName>& asked) {
  const std::string path(AskedListPath(value));
  if (path.empty()) {
    std::size_t start = 0;
    // With <=, the end of the value still counts as a start: "A," gives "A" and an empty name, and
    // an empty value gives one empty name.
    while (start <= value.size()) {
      const std::size_t comma = std::min(value.find(',', start), value.size());
      asked.push_back({value.substr(start, comma - start), "--enzymes", false, true});
      start = comma + 1;
    }
    return true;
  }
  std::vector<ListedName> listed;
  if (const InputFailure failure =
          ReadNameList(io.files, path.c_str(), listed, Operand::MapNameList)) {
    ReportInputFailure(io, path, failure);
    return false;
  }
  if (const std::string tooMany = TooManyNames(path, listed.size()); !tooMany.empty()) {
    ReportProblem(io, tooMany);
    return false;
  }
  if (listed.empty()) {
    ReportProblem(io, path + ": no enzyme name (--enzymes @FILE reads one a line, # comments)");
    return false;
  }
  // Names are added only after every check has passed, so a refused list leaves `asked` as it was.
  for (ListedName& name : listed) {
    asked.push_back({std::move(name.name), path + ":" + std::to_string(name.line), false, true});
  }
  return true;
}

void TellOfAsked(const CommandIo& io, const AskedName& asked, std::string_view text) {
  const std::string words = asked.where + ": " + std::string(text);
  // A list on standard input gives "-:3", with a single dash, so it is told as a list line.
  if (asked.where.starts_with("--")) {
    ReportProblem(io, words);
  } else {
    TellOnStandardError(io, words);
  }
}

bool TellAskedMatch(const CommandIo& io, const std::string& path, const AskedName& asked,
                    const NameMatch& match) {
  const std::string name = VisibleText(asked.name);
  if (!match.found) {
    TellOfAsked(
        io, asked,
        name + " is not in " + VisibleText(path) +
            (match.suggestions.empty() ? "; give a name it holds" : DidYouMean(match.suggestions)));
    return false;
  }
  const std::string& taken = match.record.name;
  // Several fits are told first, whatever the match kind, so a name gets one message at most.
  if (match.fits.size() > 1) {
    std::vector<std::string> others;
    for (const std::string& fit : match.fits) {
      if (fit != taken) others.push_back(VisibleText(fit));
    }
    TellOfAsked(io, asked,
                name + " taken as " + VisibleText(taken) + " (" +
                    Listed(others, "and", [](const std::string& n) { return n; }) + " in " +
                    VisibleText(path) + (others.size() == 1 ? " fits" : " fit") + " too)");
  } else if (match.kind == MatchKind::VariantSuffix || match.kind == MatchKind::CaseAndBlanks) {
    TellOfAsked(io, asked, name + " taken as " + VisibleText(taken));
  }
  return true;
}

}  // namespace enzsplit::enzcat
