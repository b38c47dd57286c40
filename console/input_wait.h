#pragma once

namespace enzsplit {

enum class InputWait { Ready, Signal, Timeout };

// Waits until `fd` has input (or its end), a signal was noted, or `timeoutMs` passed
// (negative: no limit).
InputWait WaitForInput(int fd, int timeoutMs);

}  // namespace enzsplit
