#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace enzsplit::enzcat {

// The Levenshtein distance of a and b, or limit + 1 when it is larger than `limit` (a string of
// 256 characters or more is no name: limit + 1 too). Only the cells within `limit` of the
// diagonal are computed: O(length x limit).
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit);

// Up to three names close to a listed one, each with its rank, the closest first.
using CloseList = std::vector<std::pair<std::size_t, std::string>>;

// What the records kept for suggestions may take: the names and forms of a release of some
// 40,000 records, some 30 bytes each, fit well.
inline constexpr std::size_t kMostKeptBytes = std::size_t{2} << 20;

// The REBASE names close to listed names (within two edits of their look-alike forms, with the
// same first letter), gathered once every record has streamed past and only for the names then
// missing: a name compared as the records come would be compared with every record before its
// own, only to be found. So the records that could be close to some listed name (one has their
// initial and a length within two of theirs) are kept compactly, names and look-alike forms in
// one string with offsets and the supplier flag beside it; past `mostKeptBytes` of them, the
// names still missing are compared with the records kept and then with each as it comes.
class CloseNames {
 public:
  // `folded`: each listed name as Folded gives it.
  explicit CloseNames(const std::vector<std::string>& folded,
                      std::size_t mostKeptBytes = kMostKeptBytes);
  ~CloseNames();

  // Offers a record, in file order: its name, that name folded, whether a supplier sells it.
  void Keep(std::string_view name, std::string_view folded, bool sold);
  // Notes that listed name `index` fits record `name` by case and blanks as well as another: as
  // close as a name can be, ranked where this record comes among the others.
  void NoteFit(std::size_t index, std::string_view name, bool sold);

  // Whether the records kept have reached their bound: CompareFromNow, then.
  bool Full() const;
  // Compares the listed names `wanted` marks (every one that may still want suggestions) with
  // the records kept, drops them, and compares each record offered from now on as it comes.
  void CompareFromNow(const std::vector<bool>& wanted);
  // Listed name `index` has found its record: it wants no suggestions from now on.
  void Settle(std::size_t index);

  // The close names of each listed name that `wanted` marks (the others' lists empty or
  // meaningless), the same as if each record had been compared with it when it came.
  std::vector<CloseList> Gather(const std::vector<bool>& wanted) const;

 private:
  struct Kept {
    std::uint32_t start;  // in text_: the name, then its look-alike form
    std::uint16_t nameLength;
    std::uint8_t formLength;
    bool sold;
  };
  struct Fit {
    std::size_t index;
    std::size_t before;  // the number of records kept when it was noted
    std::string name;
    bool sold;
  };
  struct Comparison;
  void Replay(Comparison& comparison) const;
  void Compare(Comparison& comparison, std::string_view name, std::string_view form,
               bool sold) const;

  std::vector<std::string> forms_;  // each listed name's look-alike form
  // Per initial, bit L set when a listed name's look-alike form is L characters long.
  std::array<std::uint32_t, 256> lengths_{};
  std::size_t mostKeptBytes_;
  std::string text_;
  std::vector<Kept> kept_;
  std::vector<Fit> fits_;
  std::unique_ptr<Comparison> live_;  // once Full: the names compared as records come
};

}  // namespace enzsplit::enzcat
