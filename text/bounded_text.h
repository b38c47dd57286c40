#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace enzsplit {

// A text of 0 to N single-byte characters with a fixed capacity. Assigning a longer value keeps
// its first N characters. Ordered bytewise by unsigned character code; a prefix sorts first.
template <std::size_t N>
class BoundedText {
  static_assert(N >= 1 && N <= 255, "capacity must fit a one-byte length");

 public:
  static constexpr std::size_t kCapacity = N;

  constexpr BoundedText() = default;
  constexpr explicit BoundedText(std::string_view text) { Assign(text); }

  constexpr void Assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(std::min(text.size(), N));
    std::copy_n(text.data(), length_, chars_.data());
  }
  constexpr void Clear() { length_ = 0; }

  // Appends one character; returns false (and changes nothing) when the text is full.
  constexpr bool Append(char c) {
    if (length_ == N) return false;
    chars_[length_++] = c;
    return true;
  }

  // Appends as much of `text` as there is room for.
  constexpr void Append(std::string_view text) {
    const std::size_t taken = std::min(text.size(), N - length_);
    std::copy_n(text.data(), taken, chars_.data() + length_);
    length_ = static_cast<decltype(length_)>(length_ + taken);
  }

  // Removes the character at 1-based position `position` (ignored when out of range).
  constexpr void Delete(std::size_t position) {
    if (position < 1 || position > N || position > length_) return;
    for (std::size_t i = position; i < length_; ++i) chars_[i - 1] = chars_[i];
    --length_;
  }

  constexpr std::size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr std::string_view view() const { return {chars_.data(), length_}; }
  // 1-based character access, as texts are numbered from 1.
  constexpr char At(std::size_t position) const { return chars_[position - 1]; }
  constexpr void Set(std::size_t position, char c) { chars_[position - 1] = c; }

  friend constexpr bool operator==(const BoundedText& a, const BoundedText& b) {
    return a.view() == b.view();
  }
  // std::char_traits<char> compares as unsigned char, which is the order wanted here.
  friend constexpr std::strong_ordering operator<=>(const BoundedText& a, const BoundedText& b) {
    return a.view().compare(b.view()) <=> 0;
  }

 private:
  std::array<char, N> chars_{};
  std::uint8_t length_ = 0;
};

}  // namespace enzsplit
