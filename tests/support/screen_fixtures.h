#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_directory.h"

namespace enzsplit::testing {

// The 25 rows of a front screen as the program writes them ("main" or "info", kept once in
// tests/fixtures/screens), with `path` where the main screen names the catalogue. Rows keep the
// blanks the program writes at their ends.
inline std::vector<std::string> ScreenRows(std::string_view screen, std::string_view path = {}) {
  const std::string text =
      ReadFile(std::string(ENZSPLIT_FIXTURES "/screens/") + std::string(screen) + ".txt");
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start <= text.size() && rows.size() < 25) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string row = text.substr(start, end - start);
    if (const std::size_t at = row.find("SOURCE"); at != std::string::npos) {
      row.replace(at, 6, path);
    }
    rows.push_back(std::move(row));
    start = end + 1;
  }
  return rows;
}

// A screen as the plain-line console writes it: rows 3 to the last that has text, a line each,
// then the status bar as it stands, without a line end.
inline std::string TeletypeScreenText(std::string_view screen, std::string_view path = {}) {
  const std::vector<std::string> rows = ScreenRows(screen, path);
  std::size_t last = 23;
  while (last > 2 && rows[last].empty()) --last;
  std::string text;
  for (std::size_t row = 2; row <= last; ++row) text += rows[row] + "\n";
  return text + rows[24];
}

// A row as tmux shows it: without the blanks at its end.
inline std::string Trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

}  // namespace enzsplit::testing
