#include "enzcat/temporary_file_guard.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace enzsplit::enzcat {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the signal handler: the path is complete before `armed` says so.
char temporaryPath[4096];
std::atomic<bool> armed{false};

extern "C" void RemoveAndDie(int signal) {
  if (armed.load()) ::unlink(temporaryPath);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

sigset_t Signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

void RemoveOnSignal(const char* path) {
  armed.store(false);
  const std::size_t length = std::strlen(path);
  if (length >= sizeof temporaryPath) return;  // no such path can be made anyway
  std::memcpy(temporaryPath, path, length + 1);
  struct sigaction action {};
  action.sa_handler = RemoveAndDie;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) {
    struct sigaction previous {};
    // A signal the caller's shell ignores (nohup) stays ignored.
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
  armed.store(true);
}

void ForgetOnSignal() {
  armed.store(false);
}

SignalsHeld::SignalsHeld() {
  const sigset_t set = Signals();
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

SignalsHeld::~SignalsHeld() {
  const sigset_t set = Signals();
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace enzsplit::enzcat
