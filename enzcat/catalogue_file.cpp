#include "enzcat/catalogue_file.h"

#include "catalogue/enzyme_catalogue.h"

namespace enzsplit::enzcat {

InputFailure ReadCatalogue(FileSystem& files, const std::string& path,
                           const std::function<void(const LineReader&, std::string_view)>& visit,
                           CtrlZStop& ctrlZ, long lineLimit) {
  return ReadTextLines(
      files, path,
      [&](const LineReader& lines, std::string_view line) {
        visit(lines, line);
        return lineLimit <= 0 || lines.lineNumber() <= lineLimit;
      },
      &ctrlZ);
}

std::string_view NameOf(std::string_view line) {
  std::string_view name = line.substr(0, kSequenceColumn - 1);
  const std::size_t last = name.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

std::string_view SiteColumns(std::string_view line) {
  if (line.size() < kSequenceColumn) return {};
  return line.substr(kSequenceColumn - 1, EntrySite::kCapacity);
}

}  // namespace enzsplit::enzcat
