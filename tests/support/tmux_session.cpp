/*
 * Drives an interactive bash inside a tmux server of its own and reads the screen back as text.
 * Each action goes through Tmux, which runs one tmux command on the private socket and reports a
 * failure to the running test. Those commands return before the program in the pane has reacted,
 * so a test has to wait before it looks: WaitUntil and WaitFor poll the rows for something
 * expected, while Settle combines process states from /proc with two equal captures. The
 * constructor returns once the prompt shows or the wait for it has failed, and the destructor ends
 * the server.
 */
#include "tests/support/tmux_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/process_runner.h"
#include "tests/support/temp_directory.h"

namespace enzsplit::testing {
namespace {

// Fields of /proc/PID/stat after the command's name: state, parent, process group, session,
// terminal, the terminal's foreground process group, ...
std::vector<std::string> StatFields(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string text;
  std::getline(stat, text);
  // The name stands in parentheses and may itself hold blanks or a ')', so the last one marks its
  // end: "12 (a) b) S 1 12" gives S, 1, 12. A process that is gone leaves the text empty and gives
  // no fields.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream rest(text.substr(close + 1));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

// Whether every process of the foreground job of the terminal `shellPid` runs on waits for
// something from outside: a key, a signal, a file, a child (asleep, or stopped), never busy.
bool ForegroundJobWaits(const std::string& shellPid) {
  const std::vector<std::string> shell = StatFields(shellPid);
  // Without the shell there is no job left to wait for.
  if (shell.size() < 6) return true;
  // Field 5 is the terminal's foreground group, matched below against field 2, each process's own
  // group. At the prompt that is the shell itself.
  const std::string& foreground = shell[5];
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::vector<std::string> fields = StatFields(pid);
    if (fields.size() < 3 || fields[2] != foreground) continue;
    // Any other state, such as R (running) or D (waiting on a disk), counts as busy.
    if (fields[0] != "S" && fields[0] != "T" && fields[0] != "t") return false;
  }
  return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Blank lines inside the text are kept, so an index into the result is a screen row; the final
  // line end adds no extra line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TmuxSession::TmuxSession(const std::filesystem::path& directory, const std::string& terminalType,
                         int columns, int rows)
    : socket_(directory / "tmux.sock") {
  const auto config = directory / "tmux.conf";
  // Without the status line the pane has every row of the window. An escape-time of 0 passes
  // Escape on at once instead of holding it to see whether a key sequence follows.
  WriteFile(config, "set -g default-terminal '" + terminalType +
                        "'\n"
                        "set -g status off\n"
                        "set -g escape-time 0\n"
                        "set -g history-limit 0\n");
  // This first command starts the server, which is when the file given with -f is read. Skipping
  // bash's startup files keeps the user's own settings from replacing the "$ " prompt awaited
  // below.
  Tmux({"-f", config.string(), "new-session", "-d", "-x", std::to_string(columns), "-y",
        std::to_string(rows), "-c", directory.string(), "env", "PS1=$ ", "HISTFILE=/dev/null",
        "bash", "--norc", "--noprofile", "-i"});
  if (!WaitFor("$")) ADD_FAILURE() << "the shell in tmux did not start";
}

TmuxSession::~TmuxSession() {
  Tmux({"kill-server"});
}

std::string TmuxSession::Tmux(std::vector<std::string> arguments) {
  // Three words go in front, so arguments[3] is the first word the caller passed.
  arguments.insert(arguments.begin(), {"tmux", "-S", socket_.string()});
  // tmux sets TMUX in its panes; blanking it keeps a session around the test runner from showing
  // through.
  const ProcessResult result = RunProcess(arguments, socket_.parent_path(), {}, {"TMUX="});
  if (result.exitStatus != 0 && arguments[3] != "kill-server") {
    ADD_FAILURE() << "tmux " << arguments[3] << " failed: " << result.out;
  }
  return result.out;
}

void TmuxSession::Type(const std::string& commandLine) {
  // With -l the text is typed letter by letter, so a command line that reads like a key name is
  // not taken for that key. Enter is meant as a key and needs a call without -l.
  Tmux({"send-keys", "-t", "0", "-l", commandLine});
  Tmux({"send-keys", "-t", "0", "Enter"});
}

void TmuxSession::Press(const std::string& keyName) {
  Tmux({"send-keys", "-t", "0", keyName});
}

void TmuxSession::Press(const std::vector<std::string>& keyNames) {
  // One command for all keys sends them together, without the pause of starting tmux for each.
  std::vector<std::string> arguments = {"send-keys", "-t", "0"};
  arguments.insert(arguments.end(), keyNames.begin(), keyNames.end());
  Tmux(arguments);
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", "0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::RecordOutput(const std::filesystem::path& file) {
  // Only output from now on is recorded. Because of -o, a second call closes the open pipe and
  // starts no new one.
  Tmux({"pipe-pane", "-o", "-t", "0", "cat >>'" + file.string() + "'"});
}

std::vector<std::string> TmuxSession::Rows() {
  return SplitLines(Tmux({"capture-pane", "-p", "-t", "0"}));
}

std::vector<std::string> TmuxSession::RowsWithAttributes() {
  // With -e the colours and other attributes come along as escape sequences, so a change of colour
  // alone makes the rows differ.
  return SplitLines(Tmux({"capture-pane", "-p", "-e", "-t", "0"}));
}

std::string TmuxSession::Query(const std::string& format) {
  std::string value = Tmux({"display-message", "-p", "-t", "0", format});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

std::pair<int, int> TmuxSession::Cursor() {
  std::istringstream in(Query("#{cursor_x} #{cursor_y}"));
  // An empty answer leaves both at -1, which no cursor has, as columns and rows count from 0.
  std::pair<int, int> cursor{-1, -1};
  in >> cursor.first >> cursor.second;
  return cursor;
}

::testing::AssertionResult TmuxSession::WaitUntil(
    const std::function<bool(const std::vector<std::string>& rows)>& condition,
    std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The rows shown on failure are the very ones the condition last refused, not a later capture.
  std::vector<std::string> rows = Rows();
  while (!condition(rows)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      std::string screen;
      for (const std::string& row : rows) screen += "|" + row + "\n";
      return ::testing::AssertionFailure()
             << "not within " << limit.count() << " ms; the screen was:\n"
             << screen;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    rows = Rows();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TmuxSession::WaitFor(const std::string& text,
                                                std::chrono::milliseconds limit) {
  return WaitUntil(
             [&](const std::vector<std::string>& rows) {
               // The text has to stand within one row; a text wrapped over two is not found.
               return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
                 return row.find(text) != std::string::npos;
               });
             },
             limit)
         << "(waiting for \"" << text << "\")";
}

void TmuxSession::Settle(std::chrono::milliseconds limit) {
  // The sign that the programs are done: the foreground job waits (for a key, a file, a
  // signal), and the screen, read twice, shows all they wrote.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // env replaces itself with bash, so the pane's process is the shell.
  const std::string shellPid = Query("#{pane_pid}");
  std::vector<std::string> last;
  for (;;) {
    // The job is checked before the capture, so the rows include what it wrote before it was seen
    // waiting.
    const bool waiting = ForegroundJobWaits(shellPid);
    std::vector<std::string> now = RowsWithAttributes();
    // A match needs the capture from the round before, about 20 ms older; both signs must hold in
    // the same round.
    if (waiting && now == last) return;
    if (std::chrono::steady_clock::now() > deadline) {
      // What follows would read a screen still being drawn: fail here, where the cause shows.
      std::string screen;
      for (const std::string& row : now) screen += "|" + row + "\n";
      ADD_FAILURE() << "the screen did not settle within " << limit.count() << " ms ("
                    << (waiting ? "still changing" : "the foreground job still runs")
                    << "); it was:\n"
                    << screen;
      return;
    }
    last = std::move(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace enzsplit::testing
