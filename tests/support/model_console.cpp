#include "tests/support/model_console.h"

#include <gtest/gtest.h>

namespace enzsplit::testing {

std::optional<std::uint8_t> ModelConsole::NextKey() {
  screensAtKeyReads_.push_back(model_);
  if (keys_.empty()) {
    ADD_FAILURE() << "the program asked for more keys than the test scripted";
    return 27;
  }
  const std::optional<std::uint8_t> code = keys_.front();
  keys_.pop_front();
  return code;
}

}  // namespace enzsplit::testing
