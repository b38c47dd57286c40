#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace enzsplit {

// One place a site was found: where it starts on the top strand (0-based, the lowest position
// it covers) and the strand it was read from.
struct SiteHit {
  std::uint32_t start;
  bool bottom;  // read on the bottom strand (a palindromic site only where its top reading
                // does not lie whole within the bases)
};

// The hits of one enzyme in one sequence, by start and then strand. A genome has millions: each
// is kept in four bytes and a bit, its start and its strand apart. `more` says that hits past
// the cap given to the search were found and not kept; `found` counts the hits found, kept or
// not.
class EnzymeHits {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = SiteHit;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = SiteHit;
    Iterator() = default;
    Iterator(const EnzymeHits* hits, std::size_t at) : hits_(hits), at_(at) {}
    SiteHit operator*() const { return (*hits_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const EnzymeHits* hits_ = nullptr;
    std::size_t at_ = 0;
  };

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  SiteHit operator[](std::size_t k) const {
    const std::size_t word = k >> 6;
    return {starts_[k], word < bottoms_.size() && ((bottoms_[word] >> (k & 63)) & 1) != 0};
  }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  // Bits are kept as far as the last hit read on the bottom strand: a palindromic site's hits,
  // nearly all on the top one, take few or none.
  void push_back(SiteHit hit) {
    const std::size_t k = starts_.size();
    // Mostly found in order: whether they still are is told as they come.
    if (k > 0 && (hit.start < starts_.back() || (hit.start == starts_.back() && !hit.bottom))) {
      ordered_ = false;
    }
    if (hit.bottom) {
      if (bottoms_.size() <= k >> 6) bottoms_.resize((k >> 6) + 1, 0);
      bottoms_[k >> 6] |= std::uint64_t{1} << (k & 63);
    }
    starts_.push_back(hit.start);
  }
  void reserve(std::size_t count) { starts_.reserve(count); }
  // Emptied, keeping the room it had.
  void clear() {
    ordered_ = true;
    starts_.clear();
    bottoms_.clear();
    more = false;
    found = 0;
  }
  // Emptied, its room given back.
  void Release() {
    ordered_ = true;
    std::vector<std::uint32_t>().swap(starts_);
    std::vector<std::uint64_t>().swap(bottoms_);
    more = false;
    found = 0;
  }
  // The hits of `later` after these (a later piece's), with its counts.
  void Append(const EnzymeHits& later);
  // Puts the hits in order of start and then strand (top first), if they are not.
  void Sort();

  bool more = false;
  std::size_t found = 0;

 private:
  bool ordered_ = true;  // by start, then strand
  std::vector<std::uint32_t> starts_;
  // A bit a hit, read on the bottom strand; as far as the last such hit.
  std::vector<std::uint64_t> bottoms_;
};

}  // namespace enzsplit
