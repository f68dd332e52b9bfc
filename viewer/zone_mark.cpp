#include "viewer/zone_mark.h"

namespace viewer {

std::string ZoneMarkFor(std::string_view bookMark) {
  const std::size_t section = bookMark.find("[ZoneTransfer]");
  const std::size_t zone = bookMark.find("ZoneId=", section);
  const bool namesZone = section != std::string_view::npos && zone != std::string_view::npos &&
                         zone + 7 < bookMark.size() && bookMark[zone + 7] >= '0' && bookMark[zone + 7] <= '9';
  return std::string(namesZone && bookMark.size() <= kLongestZoneMark ? bookMark : kInternetZoneMark);
}

}  // namespace viewer
