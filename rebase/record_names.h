#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace enzsplit {

// The names of the records of a withrefm file read so far, each with the line of its record,
// for telling a repeated name. Kept compactly, some 30 bytes a name (the text in one block, an
// open-addressing table of small entries) rather than the 70 or more of a node-based map, and
// for at most kCapacity names: REBASE's files hold some thousands of records.
class RecordNames {
 public:
  static constexpr std::size_t kCapacity = 100000;

  // The line of the record that first had `name`; 0 when none had, and the name is then kept
  // with `line`, while there is room.
  long FirstLineOf(std::string_view name, long line);

  // Whether a name went untracked because the capacity was reached.
  bool full() const { return full_; }

 private:
  struct Entry {
    std::uint32_t offset;  // into text_
    std::uint32_t length;
    long line;
  };
  std::string_view NameOf(const Entry& entry) const {
    return {text_.data() + entry.offset, entry.length};
  }
  void Grow();

  std::string text_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;  // 0: empty, else an index into entries_ plus one
  bool full_ = false;
};

}  // namespace enzsplit
