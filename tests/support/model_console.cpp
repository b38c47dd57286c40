#include "tests/support/model_console.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace enzsplit::testing {

std::uint8_t ModelConsole::NextKey() {
  screensAtKeyReads_.push_back(model_);
  if (keys_.empty()) {
    ADD_FAILURE() << "the program asked for more keys than the test scripted";
    return 27;
  }
  const std::uint8_t code = keys_.front();
  keys_.pop_front();
  return code;
}

void ModelConsole::EndWithBreak() {
  // The model has no process to end; a test that gets here has gone wrong.
  std::abort();
}

}  // namespace enzsplit::testing
