/*
 * Finds and reads the two files that accompany an EMBOSS pattern file. Their paths are derived
 * from the pattern file's name alone, without a look at the disk. Each reader then adds to the
 * caller's container as the lines stream past, so entries read before a failure stay in it.
 */
#include "enzcat/emboss_files.h"

namespace enzsplit::enzcat {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

EmbossCompanions CompanionsOf(std::string_view patternPath) {
  const std::size_t slash = patternPath.rfind('/');
  // The slash stays with the directory, and a bare name has an empty one: "data/emboss_e.123"
  // gives "data/emboss_r.123" and "data/emboss_s.123".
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
  return ReadTextLines(files, path, [&](const LineReader&, std::string_view line) {
    if (!inEntries && (line.starts_with('#') || Trimmed(line).empty())) return true;
    inEntries = true;
    lineInEntry = line.starts_with("//") ? 0 : lineInEntry + 1;
    if (lineInEntry == 1) name.assign(Trimmed(line));
    // Only the enzymes someone sells: most have no letters, and no entry says the same.
    if (lineInEntry == 6 && !Trimmed(line).empty() && lettersOf.size() < kMaxReferenceEntries) {
      // The first entry with letters wins for a repeated name.
      lettersOf.try_emplace(name, std::string(Trimmed(line)));
    }
    return true;
  });
}

InputFailure ReadEmbossSuppliers(FileSystem& files, const std::string& path,
                                 std::vector<Supplier>& suppliers) {
  return ReadTextLines(files, path, [&](const LineReader&, std::string_view line) {
    const std::string_view text = Trimmed(line);
    // A supplier code is one letter, then blanks and the name.
    if (!text.starts_with('#') && text.find_first_of(" \t") == 1) {
      suppliers.push_back({text[0], std::string(Trimmed(text.substr(1)))});
    }
    return suppliers.size() < 256;
  });
}

}  // namespace enzsplit::enzcat
