#include "platform/line_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/support/temp_dir.h"

namespace {

using ::testing::ThrowsMessage;

using platform::LineList;
using namespace std::string_literals;  // "..."s keeps embedded zero bytes

struct SplitCase {
  const char* label;
  std::string text;
  LineList lines;
};

std::ostream& operator<<(std::ostream& out, const SplitCase& c) { return out << c.label; }

class SplitLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines, FollowsTheLineRules) { EXPECT_EQ(platform::SplitLines(GetParam().text), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Rules, SplitLines,
    ::testing::Values(
        SplitCase{"empty", "", {}}, SplitCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
        SplitCase{"lone cr", "a\rb\r", {"a", "b"}}, SplitCase{"lone lf", "a\nb\n", {"a", "b"}},
        SplitCase{"mixed breaks", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        SplitCase{"lf then cr is two breaks", "a\n\rb", {"a", "", "b"}},
        SplitCase{"cr cr lf", "a\r\r\nb", {"a", "", "b"}}, SplitCase{"last line without break", "a\r\nb", {"a", "b"}},
        SplitCase{"break at the end starts no line", "a\r\n", {"a"}},
        SplitCase{"empty lines count", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
        SplitCase{"four crlf pairs", "\r\n\r\n\r\n\r\n", {"", "", "", ""}}, SplitCase{"lone break", "\n", {""}},
        SplitCase{"zero byte ends the text", "a\r\nb\0c\r\nd\r\n"s, {"a", "b"}},
        SplitCase{"zero byte first", "\0a\r\n"s, {}}, SplitCase{"zero byte after a break", "a\r\n\0\r\n"s, {"a"}},
        SplitCase{"blanks and high bytes kept", "  \xE9t\xE9 \r\n\t", {"  \xE9t\xE9 ", "\t"}}));

TEST(JoinLines, PutsCrLfAfterEveryLine) {
  EXPECT_EQ(platform::JoinLines({}), "");
  EXPECT_EQ(platform::JoinLines({""}), "\r\n");
  EXPECT_EQ(platform::JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(AdjustLineBreaks, MakesEveryBreakCrLfAndStopsAtZero) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"one line", "one line"},
      {"a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd"},
      {"ends in a break\n", "ends in a break\r\n"},
      {"\r\r\n\n", "\r\n\r\n\r\n"},
      {"a\n\r", "a\r\n\r\n"},
      {"kept\0dropped\n"s, "kept"},
  };
  for (const auto& [text, adjusted] : cases) EXPECT_EQ(platform::AdjustLineBreaks(text), adjusted) << text;
}

TEST(LineFiles, WriteAndReadBack) {
  TempDir dir;
  const std::string path = dir / "lines.dat";
  platform::WriteLines(path, {"first", "", "third"});
  EXPECT_EQ(ReadFileBytes(path), std::vector<std::uint8_t>({'f', 'i', 'r', 's', 't', '\r', '\n', '\r', '\n', 't', 'h',
                                                            'i', 'r', 'd', '\r', '\n'}));
  EXPECT_EQ(platform::ReadLines(path), LineList({"first", "", "third"}));

  platform::WriteLines(path, {});
  EXPECT_TRUE(ReadFileBytes(path).empty());
  EXPECT_EQ(platform::ReadLines(path), LineList{});
}

TEST(LineFiles, ReadingAMissingFileIsCannotOpen) {
  TempDir dir;
  const std::string path = dir / "missing.dat";
  EXPECT_THAT([&] { platform::ReadLines(path); }, ThrowsMessage<platform::EFOpenError>("Cannot open file " + path));
}

}  // namespace
