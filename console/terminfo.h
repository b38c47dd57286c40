#pragma once

namespace enzsplit {

// The few terminfo calls the console makes, kept here because <term.h> defines macros (lines,
// columns, bold, ...) that would clash with ordinary names elsewhere.
bool TerminfoSetup(int fd);
const char* TerminfoString(const char* name);  // null when absent or cancelled
int TerminfoNumber(const char* name);          // negative when absent
bool TerminfoFlag(const char* name);
const char* TerminfoParameterised(const char* capability, int first, int second = 0);
void TerminfoPut(const char* capability, int (*putByte)(int));

}  // namespace enzsplit
