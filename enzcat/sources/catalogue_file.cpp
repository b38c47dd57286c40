#include "enzcat/sources/catalogue_file.h"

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

}  // namespace enzsplit::enzcat
