/*
 * Checks which command-line argument becomes the source path: PathFrom turns a list of strings
 * into an argc and argv pair, and the tests compare what comes back.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enzsplit {
namespace {

std::optional<std::string> PathFrom(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  // The pointers lead into the strings of arguments, which must stay unchanged until the result
  // has been copied out.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const auto path = SourcePathFromArguments(static_cast<int>(arguments.size()), argv.data());
  if (!path) return std::nullopt;
  return std::string(path->view());
}

TEST(SourcePathFromArguments, TakesTheFirstArgumentAsItIs) {
  EXPECT_EQ(PathFrom({"enzsplit", "enzymes.enz"}), "enzymes.enz");
  EXPECT_EQ(PathFrom({"enzsplit", "first.enz", "second.enz"}), "first.enz");
  EXPECT_EQ(PathFrom({"enzsplit", "my enzymes.enz"}), "my enzymes.enz");
  EXPECT_EQ(PathFrom({"enzsplit", " lead"}), " lead");
  const std::string longPath(5000, 'p');
  EXPECT_EQ(PathFrom({"enzsplit", longPath}), longPath) << "a path is never cut";
}

TEST(SourcePathFromArguments, AnEmptyOrBlankFirstArgumentCountsAsAbsent) {
  EXPECT_EQ(PathFrom({"enzsplit"}), std::nullopt);
  EXPECT_EQ(PathFrom({"enzsplit", ""}), std::nullopt);
  EXPECT_EQ(PathFrom({"enzsplit", "   "}), std::nullopt);
  // A blank first argument does not make the second one move up into its place.
  EXPECT_EQ(PathFrom({"enzsplit", " \t\n", "second.enz"}), std::nullopt);
}

}  // namespace
}  // namespace enzsplit
