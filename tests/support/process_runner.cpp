/*
 * Runs a program as a child process with its standard streams on pipes, so a test can feed it,
 * watch its output and learn how it ended. The constructor forks and execs; after that ReadSome
 * alone takes in what the child prints, and both WaitForOutput and Finish loop over it until their
 * own deadline. Finish also reaps the child and clears pid_, so signals have to be sent before it.
 * RunProcess strings the steps together for the plain case, and the free functions poll a
 * condition or look at a process through /proc.
 */
#include "tests/support/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace enzsplit::testing {

RunningProcess::RunningProcess(const std::vector<std::string>& arguments,
                               const std::filesystem::path& directory,
                               const std::vector<std::string>& extraEnvironment,
                               InputKind inputKind) {
  ::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  // Either way in[0] becomes the child's end and in[1] stays here. Close-on-exec keeps these ends
  // out of other programs the test starts, where a stray copy of in[1] would hold back the child's
  // end of input; dup2 clears the flag on the child's three copies.
  const int inputMade = inputKind == InputKind::Socket
                            ? ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in)
                            : ::pipe2(in, O_CLOEXEC);
  if (inputMade != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    // Status 126 stands for a directory that cannot be entered, 127 for a program that cannot be
    // started. _exit leaves alone the exit handlers and unwritten stream buffers copied from the
    // test runner.
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::close_range(3, ~0U, 0);  // nothing inherited from the test runner beyond the three
    ::setpgid(0, 0);           // own process group, so a Ctrl-C test reaches only this program
    // Every disposition and the mask as a shell gives a fresh command, whatever the test runner
    // was started with (nohup leaves SIGHUP ignored; a CI runner may block signals).
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // putenv keeps the pointer instead of copying, which is enough here: the strings live until
    // exec takes over the environment.
    for (const std::string& setting : extraEnvironment)
      ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // With the child's ends closed here, reading output_ or error_ reaches the end once no other
  // process holds the writing side.
  input_ = in[1];
  output_ = out[0];
  error_ = err[0];
}

RunningProcess::~RunningProcess() {
  // After Finish pid_ is -1, and kill with -1 would signal every process the user may reach.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (input_ >= 0) ::close(input_);
  if (output_ >= 0) ::close(output_);
  if (error_ >= 0) ::close(error_);
}

void RunningProcess::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only a part: of 100 bytes with 60 taken, the next round offers the last 40.
    // With SIGPIPE ignored, a closed reading end shows as an error instead of ending the test
    // runner.
    long n = ::write(input_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the program stopped reading
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool RunningProcess::InputDrained() const {
  // On a pipe, FIONREAD at the writing end counts the bytes not yet read. After CloseInput the
  // answer is false.
  int unread = 0;
  return input_ >= 0 && ::ioctl(input_, FIONREAD, &unread) == 0 && unread == 0;
}

void RunningProcess::CloseInput() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

void RunningProcess::SendSignal(int signal) {
  ::kill(pid_, signal);
}

bool RunningProcess::ReadSome(int timeoutMs) {
  // poll passes over a negative descriptor and leaves its revents 0, so a stream that has ended
  // can stay in the array.
  pollfd watched[2] = {{output_, POLLIN, 0}, {error_, POLLIN, 0}};
  if (output_ < 0 && error_ < 0) return false;
  // A timeout also gives true, as the streams are still open; callers keep the deadline
  // themselves.
  if (::poll(watched, 2, timeoutMs) <= 0) return true;
  for (auto [fd, text] : {std::pair{&output_, &out_}, std::pair{&error_, &err_}}) {
    const pollfd& entry = watched[fd == &output_ ? 0 : 1];
    if (*fd < 0 || entry.revents == 0) continue;
    char buffer[4096];
    const long n = ::read(*fd, buffer, sizeof buffer);
    if (n > 0) {
      text->append(buffer, static_cast<std::size_t>(n));
    } else {
      ::close(*fd);
      *fd = -1;
    }
  }
  return output_ >= 0 || error_ >= 0;
}

bool RunningProcess::WaitForOutput(std::string_view needle, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The whole of out_ is searched, so text that came earlier counts, as does a needle split
  // between two reads.
  while (out_.find(needle) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!ReadSome(20)) return out_.find(needle) != std::string::npos;
  }
  return true;
}

ProcessResult RunningProcess::Finish(std::chrono::milliseconds limit) {
  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Both streams are emptied before the wait, because a child blocked on a full pipe would never
  // exit.
  while (ReadSome(50)) {
    if (std::chrono::steady_clock::now() > deadline) {
      result.timedOut = true;
      ::kill(pid_, SIGKILL);
      break;
    }
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid_, &status, 0, &usage);
  pid_ = -1;
  result.peakMemoryKiB = usage.ru_maxrss;
  result.out = out_;
  result.err = err_;
  // A child killed at the limit gives timedOut, signal 9 and an exitStatus still at -1.
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

bool OpensOrHolds(pid_t process, const std::filesystem::path& path) {
  const std::filesystem::path proc = "/proc/" + std::to_string(process);
  std::ifstream syscall(proc / "syscall");
  long number = -1;
  // The first field is a number only while the process is blocked; for a running one it is a word,
  // and the extraction fails.
  if (syscall >> number && number == SYS_openat) return true;
  std::error_code error;
  // The links in /proc show resolved paths, so the wanted one is resolved before comparing.
  const std::filesystem::path wanted = std::filesystem::weakly_canonical(path, error);
  for (const auto& entry : std::filesystem::directory_iterator(proc / "fd", error)) {
    if (std::filesystem::read_symlink(entry.path(), error) == wanted) return true;
  }
  return false;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the clock, so even a limit of zero gives it one try.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

ProcessResult RunProcess(const std::vector<std::string>& arguments,
                         const std::filesystem::path& directory, std::string_view input,
                         const std::vector<std::string>& extraEnvironment) {
  RunningProcess process(arguments, directory, extraEnvironment);
  process.Write(input);
  process.CloseInput();
  return process.Finish();
}

}  // namespace enzsplit::testing
