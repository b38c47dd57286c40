#pragma once

#include <string>

namespace enzsplit {

// The few terminfo calls the console makes, kept here because <term.h> defines macros (lines,
// columns, bold, ...) that would clash with ordinary names elsewhere.
bool TerminfoSetup(int fd);
const char* TerminfoString(const char* name);  // null when absent or cancelled
int TerminfoNumber(const char* name);          // negative when absent
bool TerminfoFlag(const char* name);
const char* TerminfoParameterised(const char* capability, int first, int second = 0);
// Hands the bytes a capability sends, padding resolved, one by one to `sink` with `context`.
using ByteSink = void (*)(void* context, char byte);
void TerminfoPut(const char* capability, ByteSink sink, void* context);
// The same bytes appended to `text`. A null capability sends nothing.
void TerminfoExpand(const char* capability, std::string& text);

}  // namespace enzsplit
