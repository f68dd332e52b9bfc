#include "platform/memory_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/errors.h"

namespace {

using ::testing::ThrowsMessage;

using platform::MemoryStream;

TEST(MemoryStream, WritesGrowAndReadsFollowThePosition) {
  MemoryStream stream;
  stream.Write("hello", 5);
  for (int i = 0; i < 20000; ++i) {
    const auto byte = static_cast<std::uint8_t>(i);
    stream.Write(&byte, 1);
  }
  EXPECT_EQ(stream.Size(), 20005);
  EXPECT_EQ(stream.Position(), 20005);

  stream.SetPosition(1);
  stream.Write("EL", 2);  // overwrites in place
  EXPECT_EQ(stream.Size(), 20005);
  EXPECT_EQ(std::memcmp(stream.Memory(), "hELlo", 5), 0);
  EXPECT_EQ(stream.Memory()[20004], static_cast<std::uint8_t>(19999));

  char buffer[8] = {};
  stream.SetPosition(20003);
  EXPECT_EQ(stream.Read(buffer, 8), 2);
  EXPECT_EQ(stream.Read(buffer, 8), 0);
}

TEST(MemoryStream, WritingPastTheEndLeavesAZeroGap) {
  MemoryStream stream;
  stream.SetPosition(3);
  stream.Write("x", 1);
  ASSERT_EQ(stream.Size(), 4);
  EXPECT_EQ(std::memcmp(stream.Memory(), "\0\0\0x", 4), 0);
}

TEST(MemoryStream, ClearEmptiesTheStream) {
  MemoryStream stream;
  stream.Write("abc", 3);
  stream.Clear();
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
  stream.SetSize(5);
  EXPECT_EQ(std::memcmp(stream.Memory(), "\0\0\0\0\0", 5), 0);
}

TEST(MemoryStream, GrowingPastTheLimitRaisesAndKeepsTheContent) {
  MemoryStream stream(10);
  stream.Write("0123456789", 10);
  const auto outOfMemory = ThrowsMessage<platform::EMemoryStreamError>("Out of memory while expanding memory stream");
  EXPECT_THAT([&] { stream.Write("x", 1); }, outOfMemory);
  EXPECT_THAT([&] { stream.SetSize(11); }, outOfMemory);
  EXPECT_EQ(stream.Size(), 10);
  EXPECT_EQ(std::memcmp(stream.Memory(), "0123456789", 10), 0);
}

}  // namespace
