#pragma once

#include <gtest/gtest.h>

#include <string>

#include "enzcat/cli/command_io.h"
#include "files/temporary_file_guard.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/temp_directory.h"

namespace enzsplit::enzcat {

// enzcat's commands as functions on the memory file system, with the test withrefm file in it
// and standard output and standard error as pipes of their own.
class CommandTest : public ::testing::Test {
 protected:
  CommandTest() {
    files_.SetFile("test.withrefm", testing::ReadFile(ENZSPLIT_FIXTURES "/rebase/test.withrefm"));
  }
  CommandIo Io() {
    files_.AddFifo("stdout");
    files_.AddFifo("stderr");
    return {files_, watch_, files_.OpenForWriting("stdout"), files_.OpenForWriting("stderr")};
  }
  std::string Out() const { return *files_.File("stdout"); }
  std::string Err() const { return *files_.File("stderr"); }

  MemoryFileSystem files_;
  NoTemporaryFileWatch watch_;
};

}  // namespace enzsplit::enzcat
