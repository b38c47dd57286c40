/*
 * Keeps names in one growing string and finds them through a linearly probed table of entry
 * numbers, which doubles when more than half full and is refilled from the entries.
 */
#include "rebase/record_names.h"

#include <functional>

namespace enzsplit {

long RecordNames::FirstLineOf(std::string_view name, long line) {
  if (slots_.empty()) slots_.assign(1024, 0);
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = std::hash<std::string_view>{}(name)&mask;
  for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
    const Entry& entry = entries_[slots_[slot] - 1];
    if (NameOf(entry) == name) return entry.line;
  }
  // Names kept earlier are still found above; a new one is dropped here, so its repeats answer 0
  // as well.
  if (entries_.size() == kCapacity) {
    full_ = true;
    return 0;
  }
  entries_.push_back(
      {static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(name.size()), line});
  text_ += name;
  slots_[slot] = static_cast<std::uint32_t>(entries_.size());
  // At most half the slots taken, so that a search ends soon.
  if (entries_.size() * 2 > slots_.size()) Grow();
  return 0;
}

void RecordNames::Grow() {
  // Doubling from 1024 keeps the size a power of two, as the mask requires.
  slots_.assign(slots_.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    std::size_t slot = std::hash<std::string_view>{}(NameOf(entries_[index])) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(index + 1);
  }
}

}  // namespace enzsplit
