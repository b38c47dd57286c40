#include "console/terminfo.h"

#include <curses.h>
#include <term.h>

namespace enzsplit {

bool TerminfoSetup(int fd) {
  int status = 0;
  return ::setupterm(nullptr, fd, &status) == OK;
}

const char* TerminfoString(const char* name) {
  char* value = ::tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1) || *value == '\0') return nullptr;
  return value;
}

int TerminfoNumber(const char* name) {
  return ::tigetnum(name);
}

bool TerminfoFlag(const char* name) {
  return ::tigetflag(name) > 0;
}

const char* TerminfoParameterised(const char* capability, int first, int second) {
  return ::tiparm(capability, first, second);
}

namespace {
// tputs hands each byte to a plain function without a context argument, so the sink of the
// one call under way is named here.
ByteSink currentSink = nullptr;
void* currentContext = nullptr;

int PassByte(int byte) {
  currentSink(currentContext, static_cast<char>(byte));
  return byte;
}
}  // namespace

void TerminfoPut(const char* capability, ByteSink sink, void* context) {
  if (capability == nullptr) return;
  currentSink = sink;
  currentContext = context;
  ::tputs(capability, 1, PassByte);
  currentSink = nullptr;
  currentContext = nullptr;
}

void TerminfoExpand(const char* capability, std::string& text) {
  TerminfoPut(
      capability,
      [](void* context, char byte) { static_cast<std::string*>(context)->push_back(byte); }, &text);
}

}  // namespace enzsplit
