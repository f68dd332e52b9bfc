// UTF-8 for the console: whole characters handed on as UTF-16, however the text is split.

#include "platform/console_output.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/utf8.h"

namespace {

using platform::CompleteUtf8Prefix;
using platform::Utf16Buffer;

TEST(Utf8, ACharacterCutAtTheEndWaitsForItsRest) {
  const struct {
    std::string text;
    std::size_t ready;
  } cases[] = {
      {"", 0},         {"abc", 3},           {"caf\xC3", 3},       {"caf\xC3\xA9", 5},
      {"\xE6\x97", 0}, {"x\xE6\x97\xA5", 4}, {"x\xF0\x9F\x93", 1}, {"x\xF0\x9F\x93\x96", 5},
      {"x\xA9", 2},  // a stray continuation byte waits for nothing
      {"x\xFF", 2},  // nor does a byte that begins no character
  };
  for (const auto& test : cases) EXPECT_EQ(CompleteUtf8Prefix(test.text), test.ready) << test.text;
}

TEST(Utf8, ToUtf16KeepsEveryCharacterAndReplacesMalformedBytes) {
  EXPECT_EQ(platform::Utf8ToUtf16("caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x93\x96"),
            (std::u16string{u'c', u'a', u'f', 0xE9, u' ', 0x65E5, u' ', 0xD83D, 0xDCD6}));
  EXPECT_EQ(platform::Utf8ToUtf16("a\xE9z"), (std::u16string{u'a', 0xFFFD, u'z'}));
}

TEST(Utf16Buffer, HandsOnWholeCharactersHoweverTheTextIsSplit) {
  std::u16string written;
  int writes = 0;
  {
    Utf16Buffer buffer([&](std::u16string_view text) {
      written += text;
      ++writes;
      return true;
    });
    std::ostream out(&buffer);
    out << "caf\xC3" << std::flush;  // the first byte of é waits
    EXPECT_EQ(written, u"caf");
    out << "\xA9 \xE6\x97" << std::flush;
    out << "\xA5\n";
    out << "ab\xE6";  // a character that never gets its rest is handed on at the end
  }
  EXPECT_EQ(written, (std::u16string{u'c', u'a', u'f', 0xE9, u' ', 0x65E5, u'\n', u'a', u'b', 0xFFFD}));
  EXPECT_GE(writes, 3);
}

TEST(Utf16Buffer, AFailedWriteFailsTheStream) {
  Utf16Buffer buffer([](std::u16string_view) { return false; });
  std::ostream out(&buffer);
  out << "text" << std::flush;
  EXPECT_TRUE(out.bad());
}

}  // namespace
