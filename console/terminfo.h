#pragma once

#include <string>
#include <string_view>

namespace enzsplit {

// The few terminfo calls the console makes, kept here because <term.h> defines macros (lines,
// columns, bold, ...) that would clash with ordinary names elsewhere.
bool TerminfoSetup(int fd);
const char* TerminfoString(const char* name);  // null when absent or cancelled
int TerminfoNumber(const char* name);          // negative when absent
bool TerminfoFlag(const char* name);
const char* TerminfoParameterised(const char* capability, int first, int second = 0);
// Hands the bytes a capability sends, padding resolved, one by one to `sink` with `context`.
// With `withoutPadding` (a terminal with flow control, xon, or without a pad character, npc),
// delays that are not marked mandatory send nothing, as ncurses' own tputs does for such
// terminals, instead of NUL bytes.
using ByteSink = void (*)(void* context, char byte);
void TerminfoPut(const char* capability, ByteSink sink, void* context, bool withoutPadding);
// The same bytes appended to `text`. A null capability sends nothing.
void TerminfoExpand(const char* capability, std::string& text, bool withoutPadding);
// `capability` without its delays "$<5>", "$<2*>" (those marked mandatory, "$<5/>", stay).
std::string WithoutOptionalPadding(std::string_view capability);

}  // namespace enzsplit
