#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace enzsplit::testing {

struct ProcessResult {
  std::string output;   // standard output and standard error together
  int exitStatus = -1;  // -1 when the process did not end by itself
  int signal = 0;       // the signal that ended it, if any
  bool timedOut = false;
  long peakMemoryKiB = 0;  // the process's largest resident set
};

// A child process with its standard input and output on pipes.
class RunningProcess {
 public:
  RunningProcess(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                 const std::vector<std::string>& extraEnvironment = {});
  ~RunningProcess();
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  void Write(std::string_view bytes);
  void CloseInput();
  void SendSignal(int signal);
  // Reads what the process printed until `needle` appears or the time is up.
  bool WaitForOutput(std::string_view needle, std::chrono::milliseconds limit);
  // Closes input unless kept, reads everything, waits for the end (killing it after `limit`).
  ProcessResult Finish(std::chrono::milliseconds limit = std::chrono::seconds(20));

 private:
  bool ReadSome(int timeoutMs);

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string collected_;
};

// Runs `arguments` in `directory` with `input` on standard input (then closed).
ProcessResult RunProcess(const std::vector<std::string>& arguments,
                         const std::filesystem::path& directory, std::string_view input = {},
                         const std::vector<std::string>& extraEnvironment = {});

}  // namespace enzsplit::testing
