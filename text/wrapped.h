#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace enzsplit {

// `line` broken at blanks into lines of at most `width` bytes where its words allow, each after
// the first starting with `indent` blanks, every one ended by a line end: text a person reads in
// an 80-column terminal. A line ends after a clause's "; " where that fills half of it, else at
// its last blank; a word longer than the room is left whole on a line of its own.
inline std::string Wrapped(std::string_view line, std::size_t width = 80, std::size_t indent = 2) {
  std::string text;
  bool first = true;
  while (!line.empty()) {
    const std::size_t room = width - (first ? 0 : indent);
    if (line.size() <= room) {
      if (!first) text.append(indent, ' ');
      text += line;
      break;
    }
    // A clause ("; ") ends a line before a word does, where it leaves the line half full.
    std::size_t cut = line.rfind("; ", room - 1);
    if (cut != std::string_view::npos && cut >= room / 2) {
      ++cut;
    } else {
      cut = line.rfind(' ', room);
    }
    if (cut == std::string_view::npos || cut == 0) {
      cut = line.find(' ', room);
      if (cut == std::string_view::npos) cut = line.size();
    }
    if (!first) text.append(indent, ' ');
    text += line.substr(0, cut);
    text += '\n';
    line.remove_prefix(std::min(cut + 1, line.size()));
    first = false;
  }
  return text += '\n';
}

}  // namespace enzsplit
