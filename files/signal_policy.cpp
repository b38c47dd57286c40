#include "files/signal_policy.h"

#include <signal.h>

#include "files/temporary_file_guard.h"
#include "files/terminating_signals.h"

namespace enzsplit {
namespace {

// Read by the handler that ends the process; set once, before the handlers are installed.
void (*undoOnEnd)() = nullptr;

extern "C" void PutRightAndEnd(int signal) {
  CleanUpWatchedFile();
  if (undoOnEnd != nullptr) undoOnEnd();
  ResendWithDefaultAction(signal);
}

struct sigaction ActionOf(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  return action;
}

constexpr int kInterrupting = 0;  // no SA_RESTART

}  // namespace

void InstallSignalPolicy(const SignalPolicy& policy) {
  undoOnEnd = policy.undo;
  const TerminatingSignalsHeld held;
  struct sigaction ending = ActionOf(PutRightAndEnd, SA_RESTART);
  ending.sa_mask = TerminatingSignalSet();
  ForEachTerminatingSignal([&](int signal) {
    if (signal == SIGPIPE || signal == SIGXFSZ) {
      ::signal(signal, SIG_IGN);
    } else if (signal == SIGINT && policy.onBreak != nullptr) {
      HandleUnlessIgnored(SIGINT, ActionOf(policy.onBreak, kInterrupting));
    } else {
      HandleUnlessIgnored(signal, ending);
    }
  });
  if (policy.onResize != nullptr) {
    const struct sigaction resize = ActionOf(policy.onResize, kInterrupting);
    ::sigaction(SIGWINCH, &resize, nullptr);
  }
  if (policy.onContinue != nullptr) {
    const struct sigaction resume = ActionOf(policy.onContinue, kInterrupting);
    ::sigaction(SIGCONT, &resume, nullptr);
  }
  if (policy.onBackgroundUse != nullptr) {
    HandleUnlessIgnored(SIGTTOU, ActionOf(policy.onBackgroundUse, SA_RESTART));
  }
  if (policy.onStop != nullptr)
    HandleUnlessIgnored(SIGTSTP, ActionOf(policy.onStop, kInterrupting));
}

}  // namespace enzsplit
