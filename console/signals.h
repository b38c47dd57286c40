#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace enzsplit {

// What the signal handlers noted. Handlers can only reach process-wide state, so these notes
// are the one place where the console keeps it; everything else is passed around.
bool BreakRequested();
void NoteBreakRequest();
// Each returns true once per noted event and clears it.
bool TakeResizeNote();
bool TakeResumeNote();

// Returns once the process may use the terminal at `terminalFd`: at once when it is in the
// terminal's foreground, or `terminalFd` is no terminal or not its controlling terminal;
// otherwise the process stops itself as the system stops a background job that sets the
// terminal's modes (SIGTTOU), as less and vim do, until `fg` continues it in the foreground.
// So a job in the background never draws over the shell's screen nor waits for keys that go to
// the shell.
void AwaitForeground(int terminalFd);
// Continued in the background (bg) while it held the terminal, and in the foreground again
// without a signal (fg of a running job sends none): takes the terminal back now, setting its
// modes, and notes that the screen is to be drawn again (TakeResumeNote). A program that waits
// on a file calls it as it looks up now and then.
void TakeTerminalIfForegroundAgain();

// A descriptor that becomes readable whenever a signal was noted, so a poll() on input wakes.
int SignalWakeDescriptor();
void DrainSignalWake();

// What to send to the terminal's output, and which modes to set back on its input, if the
// process is stopped or killed while the terminal is in the console's keyboard mode; and, when it
// continues after a stop, the console's modes and what to send to take the terminal again, so
// that a program waiting anywhere (a blocked open, a read) has its keyboard mode back at once.
void SetEmergencyRestore(int inputFd, int outputFd, const termios& modes, const termios& ownModes,
                         std::string_view restoreText, std::string_view resumeText);
void ClearEmergencyRestore();

// Installs the handlers: Ctrl-C is noted as a break and interrupts a blocked call, a resize and a
// resume are noted and interrupt a blocked call too (so the screen is drawn again at once), a
// continue sets the keyboard mode again whatever stopped the process, Ctrl-Z stops with the
// terminal restored, every other signal that ends the process removes a subfile's temporary
// file and restores the terminal first. The terminal is touched only while the process is in
// its foreground process group, so a job stopped in the background can still be killed. SIGPIPE is
// ignored so that a closed standard output cannot end a conversion half-way, SIGXFSZ so that a
// file-size limit is a write failure. Signals ignored at start stay ignored.
void InstallSignalHandlers();

}  // namespace enzsplit
