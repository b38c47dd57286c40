#pragma once

namespace enzsplit {

// What the signals do, for both programs; the one place that says which are caught.
//
// Every program: a signal whose default action ends the process puts the watched file right
// (CleanUpWatchedFile), then runs `undo`, then ends the process as that signal would, with
// every other such signal held meanwhile so none cuts a restore short. SIGPIPE and SIGXFSZ are
// ignored: a closed pipe and a file-size limit are failed writes (EPIPE, EFBIG), reported as
// such, and cannot end a replacement half-way. A signal ignored when the program starts (nohup,
// trap '' in a shell) stays ignored.
//
// A program with a console adds what it does with the keyboard's and the terminal's signals.
// Each handler given here replaces the default for its signal; `onBreak`, `onResize`,
// `onContinue` and `onStop` interrupt a blocked call instead of letting the system restart it,
// so the program can act on them at once.
struct SignalPolicy {
  void (*undo)() = nullptr;           // async-signal-safe; what else an ending must put back
  void (*onBreak)(int) = nullptr;     // SIGINT, noted instead of ending the process
  void (*onStop)(int) = nullptr;      // SIGTSTP (Ctrl-Z)
  void (*onContinue)(int) = nullptr;  // SIGCONT
  void (*onResize)(int) = nullptr;    // SIGWINCH
  // SIGTTOU: the terminal used from the background, which would stop the process
  void (*onBackgroundUse)(int) = nullptr;
};

// Installs `policy`: once, at start, before any temporary file exists.
void InstallSignalPolicy(const SignalPolicy& policy);

}  // namespace enzsplit
