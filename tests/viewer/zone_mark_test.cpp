#include "viewer/zone_mark.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

// The book's own mark travels on as it is, with the page it came from; a book without one,
// or with a stream that names no zone, gives its files the Internet zone's mark.
TEST(ZoneMarkTest, FilesGetTheBooksOwnMarkOrTheInternetZones) {
  const std::string downloaded =
      "[ZoneTransfer]\r\nZoneId=3\r\nReferrerUrl=https://example.com/\r\nHostUrl=https://example.com/b.exe\r\n";
  const std::string intranet = "[ZoneTransfer]\nZoneId=1\n";
  const struct {
    std::string bookMark;
    std::string mark;
  } cases[] = {
      {downloaded, downloaded},
      {intranet, intranet},
      {"", std::string(kInternetZoneMark)},
      {"[ZoneTransfer]\r\n", std::string(kInternetZoneMark)},
      {"[ZoneTransfer]\r\nZoneId=\r\n", std::string(kInternetZoneMark)},
      {"ZoneId=0\r\n[ZoneTransfer]\r\n", std::string(kInternetZoneMark)},
      {"not a mark at all", std::string(kInternetZoneMark)},
      {"[ZoneTransfer]\r\nZoneId=3\r\n" + std::string(kLongestZoneMark, 'x'), std::string(kInternetZoneMark)},
  };
  for (const auto& c : cases) EXPECT_EQ(ZoneMarkFor(c.bookMark), c.mark) << c.bookMark;
  EXPECT_EQ(kInternetZoneMark, "[ZoneTransfer]\r\nZoneId=3\r\n");
}

}  // namespace
}  // namespace viewer
