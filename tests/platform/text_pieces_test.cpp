#include "platform/text_pieces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(TextPieces, DecimalsMatchTheLibrarysAcrossEverySixteenBitStep) {
  const std::int64_t values[] = {0,
                                 9,
                                 10,
                                 65535,
                                 65536,
                                 4294967295,
                                 4294967296,
                                 -1,
                                 -4294967296,
                                 281474976710656,
                                 std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::int64_t>::min()};
  for (const std::int64_t value : values) {
    std::string text = "at ";
    platform::AppendDecimal(text, value);
    EXPECT_EQ(text, "at " + std::to_string(value));
  }
}

TEST(TextPieces, NumberedTextFillsEachMarkInTurnAndKeepsMarksBeyondTheNumbers) {
  EXPECT_EQ(platform::NumberedText("% of % bytes", {3, -12}), "3 of -12 bytes");
  EXPECT_EQ(platform::NumberedText("entry % at %%", {7}), "entry 7 at %%");
  EXPECT_EQ(platform::NumberedText("no marks", {1, 2}), "no marks");
}

}  // namespace
