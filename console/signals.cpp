#include "console/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "files/signal_policy.h"
#include "files/terminating_signals.h"

namespace enzsplit {
namespace {

volatile sig_atomic_t breakNoted = 0;
volatile sig_atomic_t resizeNoted = 0;
volatile sig_atomic_t resumeNoted = 0;
volatile sig_atomic_t awayNoted = 0;  // continued in the background with the terminal held
int wakePipe[2] = {-1, -1};

// Emergency restore data, written before it is armed and only read by handlers.
struct EmergencyRestore {
  volatile sig_atomic_t armed = 0;
  int inputFd = -1;   // whose modes are set back
  int outputFd = -1;  // where the restore text goes
  termios modes{};
  termios ownModes{};
  char text[256] = {};
  std::size_t length = 0;
  char resumeText[64] = {};
  std::size_t resumeLength = 0;
} emergency;

void Wake() {
  const int savedErrno = errno;
  if (wakePipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] auto ignored = ::write(wakePipe[1], &byte, 1);
  }
  errno = savedErrno;
}

// Whether the terminal at `fd` is the process's to touch: not when another process group is in
// its foreground (the process is a job in the background, or a stopped one being killed): one
// that writes to it or sets its modes then is stopped by the system (SIGTTOU), and could neither
// end nor go on. A terminal that is not the process's controlling terminal (setsid) has no job
// control: the modes the process set on it are its own to put back.
bool IsForeground(int fd) {
  const pid_t foreground = ::tcgetpgrp(fd);
  return foreground < 0 ? errno == ENOTTY : foreground == ::getpgrp();
}

bool OwnsTerminal() {
  return IsForeground(emergency.inputFd);
}

void RestoreTerminalNow() {
  if (!emergency.armed || !OwnsTerminal()) return;
  [[maybe_unused]] auto ignored = ::write(emergency.outputFd, emergency.text, emergency.length);
  ::tcsetattr(emergency.inputFd, TCSADRAIN, &emergency.modes);
}

void OnBreak(int) {
  breakNoted = 1;
  Wake();
}

void OnResize(int) {
  resizeNoted = 1;
  Wake();
}

void InstallHandler(int signalNumber, void (*handler)(int), int flags = SA_RESTART);

// Interrupting, not restarting, a blocked call (an open or a read of a FIFO): the program then
// catches up with what the signal asked for (a redraw) before it waits again.
constexpr int kInterrupting = 0;

// The terminal whose foreground AwaitForeground waits for, for OnBackgroundUse.
volatile sig_atomic_t waitedTerminal = -1;

// The system stops a process in the background that sets the terminal's modes (SIGTTOU). By the
// time the signal arrives, fg may have made the process the foreground: a stop then would stop
// the foreground job, which no fg continues. So it stops only while still in the background.
void OnBackgroundUse(int signalNumber) {
  const int savedErrno = errno;
  if (waitedTerminal < 0 || !IsForeground(waitedTerminal)) {
    ResendWithDefaultAction(signalNumber);  // stops here until SIGCONT
    InstallHandler(signalNumber, OnBackgroundUse);
  }
  errno = savedErrno;
}

void OnStop(int signalNumber) {
  const int savedErrno = errno;
  RestoreTerminalNow();
  ResendWithDefaultAction(signalNumber);  // stops here until SIGCONT
  InstallHandler(signalNumber, OnStop, kInterrupting);
  errno = savedErrno;
}

// Continued, whatever stopped the process (Ctrl-Z, or a SIGSTOP no handler sees): in the
// foreground, the console's modes again now, not at its next key wait, so keys typed while the
// program waits on a file do not echo over the screen, and the screen is to be drawn again.
// Continued in the background, the terminal is left alone until the process is brought back.
// Sets the console's modes again and sends what takes the terminal back, and notes that the
// screen is to be drawn again. Async-signal-safe.
void TakeTerminalBack() {
  awayNoted = 0;
  ::tcsetattr(emergency.inputFd, TCSADRAIN, &emergency.ownModes);
  [[maybe_unused]] auto ignored =
      ::write(emergency.outputFd, emergency.resumeText, emergency.resumeLength);
  resumeNoted = 1;
  Wake();
}

void OnContinue(int) {
  const int savedErrno = errno;
  if (emergency.armed) {
    if (OwnsTerminal()) {
      TakeTerminalBack();
    } else {
      // Continued in the background (bg): the terminal is the shell's until fg, which may send
      // no signal at all; AwaitForeground takes it back then.
      awayNoted = 1;
    }
  }
  // A wait for a key wakes too, to find out whether it may wait there (AwaitForeground).
  Wake();
  errno = savedErrno;
}

struct sigaction ActionOf(void (*handler)(int), int flags = SA_RESTART) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  return action;
}

void InstallHandler(int signalNumber, void (*handler)(int), int flags) {
  const struct sigaction action = ActionOf(handler, flags);
  ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void AwaitForeground(int terminalFd) {
  constexpr timespec kLookAgain = {0, 100 * 1000 * 1000};
  while (!IsForeground(terminalFd)) {
    // A process that ignores SIGTTOU may use the terminal from the background; the system
    // allows it.
    struct sigaction action {};
    if (::sigaction(SIGTTOU, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return;
    // Waiting for output to drain changes nothing, but from the background the system stops
    // the process group there (SIGTTOU) until it is continued, as it does for setting modes.
    // The system looks whether the process is in the background as it does so, so a fg that
    // came just after the look above is no stop in the foreground.
    waitedTerminal = terminalFd;
    ::tcdrain(terminalFd);
    // A job nobody can bring back (its shell is gone) is not stopped by the system (EIO): it
    // looks again now and then instead of at once.
    if (!IsForeground(terminalFd)) ::nanosleep(&kLookAgain, nullptr);
  }
  // In the foreground again without a continue that saw it (bg, then fg of the running job):
  // the terminal is taken back here.
  if (awayNoted && emergency.armed) TakeTerminalBack();
}

void TakeTerminalIfForegroundAgain() {
  if (awayNoted && emergency.armed && OwnsTerminal()) TakeTerminalBack();
}

bool BreakRequested() {
  return breakNoted != 0;
}
void NoteBreakRequest() {
  breakNoted = 1;
}

bool TakeResizeNote() {
  if (!resizeNoted) return false;
  resizeNoted = 0;
  return true;
}

bool TakeResumeNote() {
  if (!resumeNoted) return false;
  resumeNoted = 0;
  return true;
}

int SignalWakeDescriptor() {
  return wakePipe[0];
}

void DrainSignalWake() {
  char bytes[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

void SetEmergencyRestore(int inputFd, int outputFd, const termios& modes, const termios& ownModes,
                         std::string_view restoreText, std::string_view resumeText) {
  emergency.armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  emergency.inputFd = inputFd;
  emergency.outputFd = outputFd;
  emergency.modes = modes;
  emergency.ownModes = ownModes;
  emergency.length = std::min(restoreText.size(), sizeof emergency.text);
  std::copy_n(restoreText.begin(), emergency.length, emergency.text);
  emergency.resumeLength = std::min(resumeText.size(), sizeof emergency.resumeText);
  std::copy_n(resumeText.begin(), emergency.resumeLength, emergency.resumeText);
  // The fields are complete before a handler can see them armed.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  emergency.armed = 1;
}

void ClearEmergencyRestore() {
  emergency.armed = 0;
}

void InstallSignalHandlers() {
  if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
  }
  SignalPolicy policy;
  policy.undo = RestoreTerminalNow;
  policy.onBreak = OnBreak;
  policy.onStop = OnStop;
  policy.onContinue = OnContinue;
  policy.onResize = OnResize;
  policy.onBackgroundUse = OnBackgroundUse;
  InstallSignalPolicy(policy);
}

}  // namespace enzsplit
