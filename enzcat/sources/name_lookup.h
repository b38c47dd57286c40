#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "enzcat/sources/close_names.h"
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
// "; did you mean A, B or C?" for the suggestions of a name not found; "" when there are none.
std::string DidYouMean(const std::vector<std::string>& suggestions);

// Whose spellings the records offered are: REBASE's own (EcoRI, HindIII), or a catalogue's,
// whose names may carry a variant suffix (EcoRI-HF) or a last digit (Hind3) themselves, so that
// EcoRI finds EcoRI-HF and HindIII finds Hind3 there, each less surely than the name itself.
enum class NameSpellings { Rebase, Catalogue };

struct NameMatch {
  bool found = false;  // false also when several records fit only by case and blanks
  MatchKind kind = MatchKind::Exact;
  RebaseRecord record;
  // With NameSpellings::Catalogue, every record the name fits (the one taken too), in the order
  // offered, a few at most: more than one, and the choice is worth telling.
  std::vector<std::string> fits;
  // Up to three REBASE names close to a name that was not found (within two edits, ignoring
  // case and blanks, with the same first letter), the closest first; or the records it fits
  // when it fits several by case and blanks.
  std::vector<std::string> suggestions;
};

// Finds names among the records of a withrefm file as they stream past, keeping per name its
// best record; the close names of those still missing are gathered after the pass
// (CloseNames), so the memory follows the names and a bounded few MiB of the records' names.
class NameLookup {
 public:
  // `mostKeptBytes`: the records' names kept for suggestions (CloseNames).
  explicit NameLookup(const std::vector<std::string>& names,
                      std::size_t mostKeptBytes = kMostKeptBytes,
                      NameSpellings recordNames = NameSpellings::Rebase);

  // Offers one record; records are offered once a name (ReadWithrefmFile keeps the first).
  // Returns whether some name fits it (at any rank).
  bool Offer(const RebaseRecord& record);

  // The outcome for names[index], once every record has been offered. The first call for a
  // name not found gathers the suggestions of them all.
  NameMatch Result(std::size_t index) const;

 private:
  struct Candidate {
    std::size_t index;
    MatchKind kind;
  };
  struct State {
    NameMatch match;
    bool ambiguous = false;
    bool recordForm = false;  // the record taken fits by its own name's variant or digit form
  };
  void Consider(std::size_t index, MatchKind kind, bool recordForm, const RebaseRecord& record);
  // Considers every name one of whose forms is `form` for `record`, found no surer than `least`.
  bool Visit(const std::string& form, MatchKind least, bool recordForm, const RebaseRecord& record);
  // Per name, whether it wants suggestions: during the pass, whether it may still (no record
  // found surer than by case and blanks); `atTheEnd`, whether it ends not found.
  std::vector<bool> WantingSuggestions(bool atTheEnd) const;

  NameSpellings recordNames_;
  std::vector<State> states_;
  std::unordered_map<std::string, std::vector<Candidate>> forms_;
  CloseNames closeNames_;
  mutable std::optional<std::vector<CloseList>> suggestions_;  // gathered by the first Result
};

}  // namespace enzsplit::enzcat
