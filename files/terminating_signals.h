#pragma once

#include <signal.h>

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

// Whether the program was started with `signal` ignored (nohup, trap '' in a shell): such a
// signal stays ignored, as POSIX shells and nohup expect.
inline bool IgnoredAtStart(int signal) {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace enzsplit
