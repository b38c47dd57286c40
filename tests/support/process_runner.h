#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace enzsplit::testing {

struct ProcessResult {
  std::string out;      // standard output
  std::string err;      // standard error
  int exitStatus = -1;  // -1 when the process did not end by itself
  int signal = 0;       // the signal that ended it, if any
  bool timedOut = false;
  long peakMemoryKiB = 0;  // the process's largest resident set
};

// What a child's standard input is: a pipe, or a socket, which cannot be opened again by name.
enum class InputKind { Pipe, Socket };

// A child process with its standard input, output and error on pipes of their own.
class RunningProcess {
 public:
  RunningProcess(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                 const std::vector<std::string>& extraEnvironment = {},
                 InputKind inputKind = InputKind::Pipe);
  ~RunningProcess();
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  void Write(std::string_view bytes);
  // Whether the process has read everything written to its standard input so far.
  bool InputDrained() const;
  void CloseInput();
  void SendSignal(int signal);
  pid_t pid() const { return pid_; }
  // Reads what the process printed until `needle` appears on its standard output or the time
  // is up.
  bool WaitForOutput(std::string_view needle, std::chrono::milliseconds limit);
  // Closes input unless kept, reads everything, waits for the end (killing it after `limit`).
  ProcessResult Finish(std::chrono::milliseconds limit = std::chrono::seconds(20));

 private:
  // Reads what is there on either pipe, waiting up to `timeoutMs`; false once both are closed.
  bool ReadSome(int timeoutMs);

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_ = -1;
  std::string out_;
  std::string err_;
};

// Whether `process` has `path` open, or waits inside an open (of a FIFO without a writer): what
// its entries in /proc say.
bool OpensOrHolds(pid_t process, const std::filesystem::path& path);

// Waits until `condition` holds, checking it every few milliseconds, for at most `limit`.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// Runs `arguments` in `directory` with `input` on standard input (then closed).
ProcessResult RunProcess(const std::vector<std::string>& arguments,
                         const std::filesystem::path& directory, std::string_view input = {},
                         const std::vector<std::string>& extraEnvironment = {});

}  // namespace enzsplit::testing
