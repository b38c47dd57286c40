#pragma once

#include <termios.h>

#include <string_view>

namespace enzsplit {

// The terminal's keyboard as a PC program wants it: keys one at a time, unechoed, Enter as CR,
// while Ctrl-C and Ctrl-Z still raise their signals. Input already typed is never discarded,
// neither when the mode is set nor when it is given back, so keys typed ahead stay for the
// shell.
class KeyboardMode {
 public:
  KeyboardMode(int inputFd, int outputFd) : input_(inputFd), output_(outputFd) {}
  KeyboardMode(const KeyboardMode&) = delete;
  KeyboardMode& operator=(const KeyboardMode&) = delete;

  // Sets the mode (nothing when `inputFd` is no terminal). `restoreText` is what goes to the
  // output, before the saved modes are set back, if the process is stopped or killed while the
  // mode is on; `resumeText` what goes out when it continues after a stop, as the mode is set
  // again at once, wherever the program is waiting.
  void Enter(std::string_view restoreText, std::string_view resumeText);
  // New texts for a mode that is on.
  void SetTexts(std::string_view restoreText, std::string_view resumeText);
  void Leave();
  bool active() const { return active_; }

 private:
  int input_;
  int output_;
  bool active_ = false;
  termios saved_{};
  termios raw_{};
};

}  // namespace enzsplit
