#pragma once

namespace enzsplit::enzcat {

// While a temporary file exists, SIGINT, SIGTERM and SIGHUP remove it before the program ends
// as that signal would end it, so an interrupted run leaves the directory as it found it.
// One temporary file at a time.
void RemoveOnSignal(const char* path);
// The file is gone or renamed into place: signals no longer touch it.
void ForgetOnSignal();

// Holds SIGINT, SIGTERM and SIGHUP back while in scope (a rename and the forgetting of its
// temporary file must happen together); one that came meanwhile is acted on at the end.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

}  // namespace enzsplit::enzcat
