#include "platform/errors.h"

#include <gtest/gtest.h>

namespace {

TEST(Errors, MessagesNameTheirPath) {
  EXPECT_STREQ(platform::EFOpenError("C:\\Data\\a.htm").what(), "Cannot open file C:\\Data\\a.htm");
  EXPECT_STREQ(platform::EFCreateError("/tmp/x%sy").what(), "Cannot create file /tmp/x%sy");
  EXPECT_STREQ(platform::EReadError().what(), "Stream read error");
  EXPECT_STREQ(platform::EWriteError().what(), "Stream write error");
  EXPECT_EQ(platform::Format("Invalid data type for '%s'", "Root"), "Invalid data type for 'Root'");
}

}  // namespace
