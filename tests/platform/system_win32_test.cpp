// Starting a program on Windows: a start that the system refuses is reported with its reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/system.h"
#include "tests/support/temp_dir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(StartProgram, ARefusedStartIsReportedWithTheSystemsReason) {
  TempDir dir;
  const std::string missing = dir / "no such book.exe";
  const std::string notAProgram = dir / "not a program.exe";
  WriteFileBytes(notAProgram, "these bytes are no program");
  for (const std::string& path : {missing, notAProgram}) {
    try {
      platform::StartProgram(path);
      ADD_FAILURE() << path << " was started";
    } catch (const platform::Exception& error) {
      // "Cannot start <path>: " and the system's own text, without its line break.
      EXPECT_THAT(error.Message(), StartsWith("Cannot start " + path + ": ")) << error.Message();
      const std::string reason = error.Message().substr(("Cannot start " + path + ": ").size());
      EXPECT_FALSE(reason.empty());
      EXPECT_THAT(reason, ::testing::Not(HasSubstr("\n")));
    }
  }
}

}  // namespace
