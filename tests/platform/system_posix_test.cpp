// Starting a program on POSIX: the whole path names it, and nothing in the path is read by a
// shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/system.h"
#include "tests/support/temp_dir.h"

namespace {

bool AppearsWithin(const std::filesystem::path& path, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(StartProgram, RunsThePathAsOneNameWithoutAShell) {
  TempDir dir;
  const std::string marker = dir / "started";
  // Blanks, a semicolon and a command substitution: a shell would split or run them.
  const std::string program = dir / "my book; $(touch injected).sh";
  WriteFileBytes(program, "#!/bin/sh\ntouch '" + marker + "'\n");
  chmod(program.c_str(), 0700);

  platform::StartProgram(program);

  EXPECT_TRUE(AppearsWithin(marker, std::chrono::seconds(20)));
  EXPECT_FALSE(std::filesystem::exists(dir / "injected"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "injected"));
}

TEST(StartProgram, AMissingProgramIsNotReported) {
  TempDir dir;
  EXPECT_NO_THROW(platform::StartProgram(dir / "no such program"));
}

}  // namespace
