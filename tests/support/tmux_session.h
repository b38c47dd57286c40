#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace enzsplit::testing {

// A real terminal emulator for end-to-end tests: a private tmux server with one 80x25 pane
// running an interactive shell, driven with send-keys and read with capture-pane.
class TmuxSession {
 public:
  TmuxSession(const std::filesystem::path& directory, const std::string& terminalType,
              int columns = 80, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Types a command line and Enter.
  void Type(const std::string& commandLine);
  // Presses keys by tmux name ("F1", "Escape", "Enter", "Up", "C-c"); several names go in one
  // send-keys, so the terminal gets them at once.
  void Press(const std::string& keyName);
  void Press(const std::vector<std::string>& keyNames);
  void Resize(int columns, int rows);
  // Appends every byte the pane's programs send to the terminal, from now on, to `file`.
  void RecordOutput(const std::filesystem::path& file);

  // The pane's rows as text (trailing blanks removed by tmux).
  std::vector<std::string> Rows();
  // The pane's rows with their colour attributes as escape sequences.
  std::vector<std::string> RowsWithAttributes();
  // A tmux format string expanded for the pane ("#{cursor_flag}"), without its line end.
  std::string Query(const std::string& format);
  // 0-based cursor position.
  std::pair<int, int> Cursor();

  // Waits until `condition` holds for the pane's rows; a failure shows the screen as it was.
  ::testing::AssertionResult WaitUntil(
      const std::function<bool(const std::vector<std::string>& rows)>& condition,
      std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits until some row contains `text`.
  ::testing::AssertionResult WaitFor(const std::string& text,
                                     std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits until the pane's foreground job waits (for a key, a file, a signal) and the screen
  // shows what it wrote; past `limit`, the test fails with the screen as it was.
  void Settle(std::chrono::milliseconds limit = std::chrono::seconds(5));

 private:
  std::string Tmux(std::vector<std::string> arguments);

  std::filesystem::path socket_;
};

}  // namespace enzsplit::testing
