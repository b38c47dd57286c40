/*
 * Opens a catalogue, checks its kind and only then streams its lines, so the visitor sees nothing
 * of an input refused for its kind.
 */
#include "enzcat/sources/catalogue_file.h"

#include "catalogue/enzyme_catalogue.h"
#include "compression/opened_input.h"
#include "enzcat/cli/operand_kind.h"

namespace enzsplit::enzcat {

InputFailure ReadCatalogue(FileSystem& files, const std::string& path,
                           const std::function<void(const LineReader&, std::string_view)>& visit,
                           CtrlZStop& ctrlZ, long lineLimit) {
  OpenedInput input = OpenInputFile(files, path);
  if (!input) return input.failure;
  if (std::string refusal = KindRefusal(input.format, Operand::Catalogue); !refusal.empty()) {
    InputFailure failure;
    failure.problem = std::move(refusal);
    return failure;
  }
  return ReadInputLines(
      input,
      [&](const LineReader& lines, std::string_view line) {
        visit(lines, line);
        return lineLimit <= 0 || lines.lineNumber() <= lineLimit;
      },
      &ctrlZ);
}

}  // namespace enzsplit::enzcat
