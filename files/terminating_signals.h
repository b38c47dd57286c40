#pragma once

#include <signal.h>

#include <initializer_list>

namespace enzsplit {

// Every signal whose default action ends the process, SIGKILL and SIGSTOP aside (nothing can
// catch them): the ones a program must handle to leave nothing behind. The real-time signals
// end it too.
template <typename Visit>
void ForEachTerminatingSignal(Visit visit) {
  for (int signal : {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                     SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                     SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS}) {
    visit(signal);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) visit(signal);
}

// Sends `signal` to the process again with its default action, unblocked: from a handler, the
// process then ends (or stops) as that signal would have made it, and its parent sees so.
inline void ResendWithDefaultAction(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signal);
}

inline sigset_t TerminatingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  ForEachTerminatingSignal([&](int signal) { sigaddset(&set, signal); });
  return set;
}

// Holds every terminating signal back while in scope; one that came meanwhile is acted on at
// the end.
class TerminatingSignalsHeld {
 public:
  TerminatingSignalsHeld() : set_(TerminatingSignalSet()) {
    ::sigprocmask(SIG_BLOCK, &set_, nullptr);
  }
  ~TerminatingSignalsHeld() { ::sigprocmask(SIG_UNBLOCK, &set_, nullptr); }
  TerminatingSignalsHeld(const TerminatingSignalsHeld&) = delete;
  TerminatingSignalsHeld& operator=(const TerminatingSignalsHeld&) = delete;

 private:
  sigset_t set_;
};

// Gives `signal` the handler of `action`, unless the program was started with it ignored
// (nohup, trap '' in a shell): such a signal stays ignored, as POSIX shells and nohup expect.
// One call when it was not ignored. Called with the signal held (TerminatingSignalsHeld), so
// that one arriving before SIG_IGN is put back is dropped by it, never handled.
inline void HandleUnlessIgnored(int signal, const struct sigaction& action) {
  struct sigaction previous {};
  if (::sigaction(signal, &action, &previous) == 0 && previous.sa_handler == SIG_IGN) {
    ::sigaction(signal, &previous, nullptr);
  }
}

}  // namespace enzsplit
