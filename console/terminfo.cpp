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

void TerminfoPut(const char* capability, int (*putByte)(int)) {
  ::tputs(capability, 1, putByte);
}

}  // namespace enzsplit
