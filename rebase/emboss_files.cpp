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

// rebaseextract writes an entry as: the name, the organism, the isoschizomers, the methylation,
// the source, the supplier letters, the number of references.
constexpr long kMethylationLine = 4;
constexpr long kLettersLine = 6;
constexpr long kReferenceCountLine = 7;
constexpr long kMostReferences = 10000;

// Reads a reference file's lines one at a time into `reference`, as ReadEmbossReference says.
class ReferenceEntries {
 public:
  ReferenceEntries(const std::vector<Supplier>& suppliers, EmbossReference& reference)
      : suppliers_(suppliers), reference_(reference) {}

  // Reads line `number`; false at the first entry that does not fit (reference.mismatch).
  bool Line(long number, std::string_view line) {
    if (!inEntries_ && (line.starts_with('#') || Trimmed(line).empty())) return true;
    inEntries_ = true;
    if (line == "//") return EndEntry(number);
    ++lineInEntry_;
    if (lineInEntry_ == 1) return Name(number, Trimmed(line));
    if (lineInEntry_ == kMethylationLine) {
      const std::string_view methylation = Trimmed(line);
      if (!methylation.empty() && reference_.methylationOf.size() < kMaxReferenceEntries) {
        reference_.methylationOf.try_emplace(name_, std::string(methylation));
      }
    } else if (lineInEntry_ == kLettersLine) {
      return Letters(number, Trimmed(line));
    } else if (lineInEntry_ == kReferenceCountLine) {
      return ReferenceCount(number, Trimmed(line));
    }
    return true;
  }

  // After the last line: an entry still open is not ended by "//".
  void End() {
    if (reference_.mismatch.line == 0 && lineInEntry_ != 0) {
      Mismatch(entryLine_, "the entry of " + name_ + " is not ended by \"//\"");
    }
  }

 private:
  bool Mismatch(long line, std::string message) {
    reference_.mismatch = {line, std::move(message)};
    return false;
  }

  // "//" at line `number`: the entry ends, with as many lines as its count of references says.
  bool EndEntry(long number) {
    if (lineInEntry_ == 0) return Mismatch(number, "\"//\" ends no entry");
    if (lineInEntry_ < kReferenceCountLine || lineInEntry_ != kReferenceCountLine + references_) {
      return Mismatch(entryLine_, "the entry of " + name_ + " has " + std::to_string(lineInEntry_) +
                                      " lines, not " +
                                      std::to_string(kReferenceCountLine + references_) +
                                      " (seven, then its references)");
    }
    lineInEntry_ = 0;
    return true;
  }

  // The first line of an entry, at `number`: the enzyme's name.
  bool Name(long number, std::string_view name) {
    name_.assign(name);
    entryLine_ = number;
    references_ = 0;
    if (name_.empty()) return Mismatch(number, "an entry without a name");
    if (reference_.names.size() < kMaxReferenceEntries) reference_.names.insert(name_);
    return true;
  }

  // The entry's sixth line: the letters of its suppliers, each one the supplier file lists.
  bool Letters(long number, std::string_view letters) {
    if (letters.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos) {
      return Mismatch(number, "the entry of " + name_ + " has \"" + std::string(letters) +
                                  "\" where its supplier letters belong (its sixth line)");
    }
    for (char letter : letters) {
      const bool listed =
          suppliers_.empty() || std::any_of(suppliers_.begin(), suppliers_.end(),
                                            [&](const Supplier& s) { return s.letter == letter; });
      if (!listed) {
        return Mismatch(number, name_ + "'s supplier letter " + std::string(1, letter) +
                                    " is not in the supplier file");
      }
    }
    // Only the enzymes someone sells: most have no letters, and no entry says the same.
    if (!letters.empty() && reference_.lettersOf.size() < kMaxReferenceEntries) {
      reference_.lettersOf.try_emplace(name_, std::string(letters));
    }
    return true;
  }

  // The entry's seventh line: how many references follow.
  bool ReferenceCount(long number, std::string_view count) {
    const auto [end, error] =
        std::from_chars(count.data(), count.data() + count.size(), references_);
    if (error != std::errc() || end != count.data() + count.size() || references_ < 0 ||
        references_ > kMostReferences) {
      return Mismatch(
          number, "the entry of " + name_ + " gives no number of references on its seventh line");
    }
    return true;
  }

  const std::vector<Supplier>& suppliers_;
  EmbossReference& reference_;
  long lineInEntry_ = 0;  // 0: between entries
  long references_ = 0;   // of the entry being read
  long entryLine_ = 0;    // where it starts
  bool inEntries_ = false;
  std::string name_;  // of the entry being read
};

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
  ReferenceEntries entries(suppliers, reference);
  const InputFailure failure =
      ReadInputLines(files, path, [&](const LineReader& lines, std::string_view line) {
        return entries.Line(lines.lineNumber(), line);
      });
  if (!failure) entries.End();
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
