#include "rebase/emboss_files.h"

#include <algorithm>
#include <charconv>

#include "compression/opened_input.h"
#include "text/trimmed.h"

namespace enzsplit {

namespace {

// The extension of an EMBOSS file of `kind` ('e' pattern, 'r' reference, 's' suppliers).
std::string_view ExtensionOf(char kind) {
  return kind == 'e' ? ".enz" : kind == 'r' ? ".ref" : ".sup";
}

// The file of `to`'s kind beside the file of `from`'s kind at `path`, by its name (emboss_e.NNN:
// emboss_r.NNN; NAME.enz: NAME.ref); "" when the name is of neither form.
std::string Sibling(std::string_view path, char from, char to) {
  const std::size_t slash = path.rfind('/');
  const std::string directory(path.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
  const std::string_view name = path.substr(directory.size());
  const std::string prefix = std::string("emboss_") + from + ".";
  if (name.starts_with(prefix)) {
    return directory + "emboss_" + to + "." + std::string(name.substr(prefix.size()));
  }
  const std::string_view extension = ExtensionOf(from);
  if (name.ends_with(extension) && name.size() > extension.size()) {
    return directory + std::string(name.substr(0, name.size() - extension.size())) +
           std::string(ExtensionOf(to));
  }
  return {};
}

}  // namespace

EmbossCompanions CompanionsOf(std::string_view patternPath, std::string_view namedReference) {
  EmbossCompanions companions;
  companions.reference =
      namedReference.empty() ? Sibling(patternPath, 'e', 'r') : std::string(namedReference);
  for (const std::string& suppliers :
       {namedReference.empty() ? std::string() : Sibling(namedReference, 'r', 's'),
        Sibling(patternPath, 'e', 's')}) {
    if (suppliers.empty() || std::find(companions.suppliers.begin(), companions.suppliers.end(),
                                       suppliers) != companions.suppliers.end()) {
      continue;
    }
    companions.suppliers.push_back(suppliers);
  }
  return companions;
}

std::vector<std::string> CompanionPaths(std::string_view patternPath,
                                        std::string_view namedReference) {
  EmbossCompanions companions = CompanionsOf(patternPath, namedReference);
  std::vector<std::string> paths = std::move(companions.suppliers);
  if (!companions.reference.empty()) paths.insert(paths.begin(), companions.reference);
  return paths;
}

InputFailure ReadEmbossReference(FileSystem& files, const std::string& path,
                                 const std::vector<Supplier>& suppliers,
                                 EmbossReference& reference) {
  // rebaseextract writes an entry as: the name, the organism, the isoschizomers, the
  // methylation, the source, the supplier letters, the number of references.
  constexpr long kMethylationLine = 4;
  constexpr long kLettersLine = 6;
  constexpr long kReferenceCountLine = 7;
  constexpr long kMostReferences = 10000;
  long lineInEntry = 0;  // 0: between entries
  long references = 0;   // of the entry being read
  long entryLine = 0;    // where it starts
  bool inEntries = false;
  std::string name;
  const auto mismatch = [&](long line, std::string message) {
    reference.mismatch = {line, std::move(message)};
    return false;
  };
  const InputFailure failure =
      ReadInputLines(files, path, [&](const LineReader& lines, std::string_view line) {
        const long number = lines.lineNumber();
        if (!inEntries && (line.starts_with('#') || Trimmed(line).empty())) return true;
        inEntries = true;
        if (line == "//") {
          if (lineInEntry == 0) return mismatch(number, "\"//\" ends no entry");
          if (lineInEntry < kReferenceCountLine ||
              lineInEntry != kReferenceCountLine + references) {
            return mismatch(entryLine, "the entry of " + name + " has " +
                                           std::to_string(lineInEntry) + " lines, not " +
                                           std::to_string(kReferenceCountLine + references) +
                                           " (seven, then its references)");
          }
          lineInEntry = 0;
          return true;
        }
        ++lineInEntry;
        if (lineInEntry == 1) {
          name.assign(Trimmed(line));
          entryLine = number;
          references = 0;
          if (name.empty()) return mismatch(number, "an entry without a name");
          if (reference.names.size() < kMaxReferenceEntries) reference.names.insert(name);
        } else if (lineInEntry == kMethylationLine) {
          const std::string_view methylation = Trimmed(line);
          if (!methylation.empty() && reference.methylationOf.size() < kMaxReferenceEntries) {
            reference.methylationOf.try_emplace(name, std::string(methylation));
          }
        } else if (lineInEntry == kLettersLine) {
          const std::string_view letters = Trimmed(line);
          if (letters.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos) {
            return mismatch(number, "the entry of " + name + " has \"" + std::string(letters) +
                                        "\" where its supplier letters belong (its sixth line)");
          }
          for (char letter : letters) {
            const bool listed = suppliers.empty() ||
                                std::any_of(suppliers.begin(), suppliers.end(),
                                            [&](const Supplier& s) { return s.letter == letter; });
            if (!listed) {
              return mismatch(number, name + "'s supplier letter " + std::string(1, letter) +
                                          " is not in the supplier file");
            }
          }
          // Only the enzymes someone sells: most have no letters, and no entry says the same.
          if (!letters.empty() && reference.lettersOf.size() < kMaxReferenceEntries) {
            reference.lettersOf.try_emplace(name, std::string(letters));
          }
        } else if (lineInEntry == kReferenceCountLine) {
          const std::string_view count = Trimmed(line);
          const auto [end, error] =
              std::from_chars(count.data(), count.data() + count.size(), references);
          if (error != std::errc() || end != count.data() + count.size() || references < 0 ||
              references > kMostReferences) {
            return mismatch(number, "the entry of " + name +
                                        " gives no number of references on its seventh line");
          }
        }
        return true;
      });
  if (!failure && reference.mismatch.line == 0 && lineInEntry != 0) {
    mismatch(entryLine, "the entry of " + name + " is not ended by \"//\"");
  }
  return failure;
}

InputFailure ReadEmbossSuppliers(FileSystem& files, const std::string& path,
                                 std::vector<Supplier>& suppliers, long& badLine) {
  badLine = 0;
  return ReadInputLines(files, path, [&](const LineReader& lines, std::string_view line) {
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.starts_with('#')) return true;
    // A supplier code is one letter, then blanks and the name.
    const bool letter = (text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z');
    if (!letter || text.find_first_of(" \t") != 1) {
      badLine = lines.lineNumber();
      return false;
    }
    suppliers.push_back({text[0], std::string(Trimmed(text.substr(1)))});
    // A supplier is one byte's letter: more than 256 lines can only repeat letters, and the
    // reading stops there so that a long file costs nothing.
    return suppliers.size() < 256;
  });
}

}  // namespace enzsplit
