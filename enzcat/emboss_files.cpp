#include "enzcat/emboss_files.h"

#include "catalogue/line_reader.h"
#include "catalogue/source_reader.h"

namespace enzsplit::enzcat {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads the lines of `path`, handing each to `visit` with its number.
template <typename Visit>
InputFailure ReadLines(FileSystem& files, const std::string& path, Visit visit) {
  SourceReader source(files);
  const auto failed = [&] { return InputFailure{source.failure().errorNumber}; };
  if (!source.Open(path.c_str())) return failed();
  LineReader lines(source, kLongestTextLine);
  ReadBuffer line;
  for (;;) {
    const LineReader::Status status = lines.Next(line);
    if (status == LineReader::Status::Failed) return failed();
    if (status == LineReader::Status::Binary) return InputFailure::Binary(lines);
    if (status == LineReader::Status::EndOfData) break;
    visit(line.view(), lines.lineNumber());
  }
  if (!source.Close()) return failed();
  return {};
}

}  // namespace

EmbossCompanions CompanionsOf(std::string_view patternPath) {
  const std::size_t slash = patternPath.rfind('/');
  const std::string directory(
      patternPath.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
  const std::string_view name = patternPath.substr(directory.size());
  if (name.starts_with("emboss_e.")) {
    const std::string_view release = name.substr(9);
    return {directory + "emboss_r." + std::string(release),
            directory + "emboss_s." + std::string(release)};
  }
  if (name.ends_with(".enz") && name.size() > 4) {
    const std::string stem(name.substr(0, name.size() - 4));
    return {directory + stem + ".ref", directory + stem + ".sup"};
  }
  return {};
}

InputFailure ReadEmbossReference(FileSystem& files, const std::string& path,
                                 std::unordered_map<std::string, std::string>& lettersOf) {
  long lineInEntry = 0;  // 1: the name, 6: the supplier letters
  bool inEntries = false;
  std::string name;
  return ReadLines(files, path, [&](std::string_view line, long) {
    if (!inEntries && (line.starts_with('#') || Trimmed(line).empty())) return;
    inEntries = true;
    if (line.starts_with("//")) {
      lineInEntry = 0;
      return;
    }
    ++lineInEntry;
    if (lineInEntry == 1) name.assign(Trimmed(line));
    // Only the enzymes someone sells: most have no letters, and no entry says the same.
    if (lineInEntry == 6 && !Trimmed(line).empty() && lettersOf.size() < kMaxReferenceEntries) {
      lettersOf.try_emplace(name, std::string(Trimmed(line)));
    }
  });
}

InputFailure ReadEmbossSuppliers(FileSystem& files, const std::string& path,
                                 std::vector<Supplier>& suppliers) {
  return ReadLines(files, path, [&](std::string_view line, long) {
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.starts_with('#') || suppliers.size() >= 256) return;
    const std::size_t blank = text.find_first_of(" \t");
    if (blank != 1) return;  // a supplier code is one letter
    suppliers.push_back({text[0], std::string(Trimmed(text.substr(1)))});
  });
}

}  // namespace enzsplit::enzcat
