#pragma once

#include <filesystem>
#include <string>

namespace enzsplit::testing {

inline const std::string kBinary = ENZSPLIT_BINARY;
inline const std::string kEnzcatBinary = ENZCAT_BINARY;
inline const std::filesystem::path kFixtures = ENZSPLIT_FIXTURES;
inline const std::filesystem::path kExamples = ENZSPLIT_EXAMPLES;

// The sanitizers' own memory and descriptors make the program's footprint unmeasurable.
inline constexpr bool kSanitizedBuild = ENZSPLIT_SANITIZED;

}  // namespace enzsplit::testing
