#include "enzcat/sources/catalogue_sources.h"

#include <array>
#include <cerrno>

#include "compression/opened_input.h"
#include "enzcat/cli/operand_kind.h"
#include "enzcat/sources/catalogue_file.h"
#include "text/text_input.h"

namespace enzsplit::enzcat {
namespace {

bool ReadsOnce(FileKind kind) {
  return kind == FileKind::Fifo || kind == FileKind::Socket || kind == FileKind::CharacterDevice;
}

// Reads the text of `input` into `bytes`, up to one byte past the bound.
InputFailure ReadBounded(OpenedInput& input, std::string& bytes) {
  std::array<char, 65536> buffer;
  while (bytes.size() <= kHeldCatalogueBytes) {
    const long n = input.text->Read(buffer.data(), buffer.size());
    if (n < 0) return ReadFailure(*input.text, errno);
    if (n == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
  if (input.text->Close() != 0) return InputFailure{errno};
  return {};
}

}  // namespace

bool CatalogueSources::HoldOnceOnlyCatalogues() {
  for (std::size_t index = 0; index < paths_.size(); ++index) {
    const std::string& path = paths_[index];
    // Standard input is held whatever it is: a file there shares its offset with the shell, so
    // the second pass would start where the first one ended.
    FileStatus status;
    // A path that cannot be looked at is left to the passes, which report it.
    if (path != "-" && (files_.Status(path.c_str(), status) != 0 || !ReadsOnce(status.kind))) {
      continue;
    }
    OpenedInput input = OpenInputFile(files_, path);
    if (!input) {
      problem_ = {path, input.failure};
      return false;
    }
    Held held;
    held.refused.problem = KindRefusal(input.format, Operand::Catalogue);
    if (held.refused.problem.empty()) {
      if (InputFailure failure = ReadBounded(input, held.text)) {
        problem_ = {path, std::move(failure)};
        return false;
      }
      if (held.text.size() > kHeldCatalogueBytes) {
        problem_ = {path, {}};
        return false;
      }
    }
    held_[index] = std::move(held);
  }
  return true;
}

InputFailure CatalogueSources::Read(
    std::size_t index, const std::function<void(const LineReader&, std::string_view)>& visit,
    CtrlZStop& ctrlZ) const {
  if (!held_[index]) return ReadCatalogue(files_, paths_[index], visit, ctrlZ);
  if (held_[index]->refused) return held_[index]->refused;
  return ReadHeldTextLines(
      files_, held_[index]->text,
      [&](const LineReader& lines, std::string_view line) {
        visit(lines, line);
        return true;
      },
      &ctrlZ);
}

}  // namespace enzsplit::enzcat
