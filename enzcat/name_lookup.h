#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rebase/withrefm_reader.h"

namespace enzsplit::enzcat {

// How a name a lab writes found its REBASE record, the surest first.
enum class MatchKind {
  Exact,
  RomanDigit,     // "EcoR1" for EcoRI: a last digit 1-9 read as the Roman numeral I-IX
  VariantSuffix,  // "BamHI-HF" for BamHI: an engineered variant with the same site
  CaseAndBlanks,  // "ECORI", "Kpn I": letter case and blanks inside ignored, one record only
};

// `name` with a last digit 1-9 read as the Roman numeral I-IX; "" when it does not end so.
std::string WithRomanNumeral(std::string_view name);
// `name` without an engineered-variant suffix "-HF", "-HFvN" or "-vN"; "" when it has none.
std::string_view WithoutVariantSuffix(std::string_view name);
// `name` in small letters without blanks, for comparing names as a person reads them.
std::string Folded(std::string_view name);
// The Levenshtein distance of a and b, or limit + 1 when it is larger than `limit`.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit);

// "; did you mean A, B or C?" for the suggestions of a name not found; "" when there are none.
std::string DidYouMean(const std::vector<std::string>& suggestions);

struct NameMatch {
  bool found = false;  // false also when several records fit only by case and blanks
  MatchKind kind = MatchKind::Exact;
  RebaseRecord record;
  // Up to three REBASE names close to a name that was not found (within two edits, ignoring
  // case and blanks, with the same first letter), the closest first; or the records it fits
  // when it fits several by case and blanks.
  std::vector<std::string> suggestions;
};

// Finds names among the records of a withrefm file as they stream past, keeping per name its
// best record and three close names, so the memory follows the names, not the file.
class NameLookup {
 public:
  explicit NameLookup(const std::vector<std::string>& names);

  // Offers one record; records are offered once a name (ReadWithrefmFile keeps the first).
  void Offer(const RebaseRecord& record);

  // The outcome for names[index], once every record has been offered.
  NameMatch Result(std::size_t index) const;

 private:
  struct Candidate {
    std::size_t index;
    MatchKind kind;
  };
  struct State {
    NameMatch match;
    std::string folded;  // LookAlike(Folded(name)): the form suggestions are measured in
    bool ambiguous = false;
    std::vector<std::pair<std::size_t, std::string>> close;  // rank (NoteClose), name
    std::uint64_t lastOffered = 0;  // the record that last compared this name
  };
  void Consider(State& state, MatchKind kind, const RebaseRecord& record);
  void NoteClose(State& state, std::string_view folded, const RebaseRecord& record);

  std::vector<State> states_;
  std::unordered_map<std::string, std::vector<Candidate>> forms_;
  // Close names are found through their deletion neighbourhoods: two names within two edits
  // share a form made by deleting at most two characters from each. Every such form of every
  // listed name (folded), by its hash, sorted: a record looks up its own forms, so the time per
  // record does not grow with the list.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> deletionForms_;  // hash, name index
  // A bit per form hash (modulo its size): most forms of a record are no listed name's, and
  // the filter says so without a search.
  std::vector<std::uint64_t> formFilter_;
  std::uint64_t offered_ = 0;  // records offered so far
};

}  // namespace enzsplit::enzcat
