#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace enzsplit::testing {

// Sets LC_CTYPE for one test and puts the previous one back.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
    if (std::setlocale(LC_CTYPE, name) == nullptr) ADD_FAILURE() << "no locale " << name;
  }
  ~ScopedLocale() { std::setlocale(LC_CTYPE, previous_.c_str()); }

 private:
  std::string previous_;
};

}  // namespace enzsplit::testing
