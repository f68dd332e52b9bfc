#include "server/byte_range.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(ResolveRange, FollowsTheRangeRulesForOneRange) {
  using Kind = ByteRange::Kind;
  struct Case {
    const char* field;
    std::int64_t length;
    Kind kind;
    std::int64_t first;
    std::int64_t last;
  };
  const Case cases[] = {
      {"bytes=0-9", 100, Kind::Part, 0, 9},
      {"BYTES=10-19", 100, Kind::Part, 10, 19},
      {"bytes=90-999", 100, Kind::Part, 90, 99},  // the end is cut, not refused
      {"bytes=0-", 100, Kind::Part, 0, 99},       // what media players ask first
      {"bytes=99-", 100, Kind::Part, 99, 99},
      {"bytes=-10", 100, Kind::Part, 90, 99},
      {"bytes=-1000", 100, Kind::Part, 0, 99},
      {"bytes=0-99999999999999999999999", 100, Kind::Part, 0, 99},
      {"bytes=100-", 100, Kind::Unsatisfiable, 0, 0},
      {"bytes=100-200", 100, Kind::Unsatisfiable, 0, 0},
      {"bytes=99999999999999999999999-", 100, Kind::Unsatisfiable, 0, 0},
      {"bytes=-0", 100, Kind::Unsatisfiable, 0, 0},
      {"bytes=5-4", 100, Kind::Whole, 0, 0},  // invalid: the field is passed over
      {"bytes=0-1,5-6", 100, Kind::Whole, 0, 0},
      {"bytes=0-,0-,0-", 100, Kind::Whole, 0, 0},
      {"items=0-9", 100, Kind::Whole, 0, 0},
      {"bytes=a-9", 100, Kind::Whole, 0, 0},
      {"bytes=-", 100, Kind::Whole, 0, 0},
      {"bytes=5", 100, Kind::Whole, 0, 0},
      {"bytes= 0-9", 100, Kind::Whole, 0, 0},
      {"bytes=--5", 100, Kind::Whole, 0, 0},
      {"bytes=0-9", 0, Kind::Whole, 0, 0},  // an empty entry is sent whole
  };
  for (const Case& c : cases) {
    const ByteRange range = ResolveRange(c.field, c.length);
    EXPECT_EQ(range.kind, c.kind) << c.field;
    if (c.kind == Kind::Part) {
      EXPECT_EQ(range.first, c.first) << c.field;
      EXPECT_EQ(range.last, c.last) << c.field;
    }
  }
}

TEST(ResolveRange, PassesOverAThousandRanges) {
  std::string field = "bytes=0-";
  for (int i = 0; i < 1000; ++i) field += ",0-";
  EXPECT_EQ(ResolveRange(field, 100).kind, ByteRange::Kind::Whole);
}

}  // namespace
}  // namespace server
