#pragma once
// The mark of the web: Windows keeps the zone a file came from in its "Zone.Identifier"
// stream ("About URL Security Zones", the IZoneIdentifier interface), and the programs that
// open files (Office's Protected View, SmartScreen, the Attachment Manager's prompt before a
// program from an archive runs) ask the reader before trusting a marked one. A Leafbook that
// came from the internet carries that mark; every file the viewer writes out of it carries it
// too, so that nothing inside a book is trusted more than the book itself.

#include <string>
#include <string_view>

namespace viewer {

// The stream of a file from the Internet zone (URLZONE_INTERNET), for a book that carries no
// mark of its own: whatever a book's author packed is outside input to its reader.
inline constexpr std::string_view kInternetZoneMark = "[ZoneTransfer]\r\nZoneId=3\r\n";

// The longest stream of its own that a book's mark is copied from; a longer one is no mark.
inline constexpr std::size_t kLongestZoneMark = 4096;

// The stream to write beside each file written out of a book whose own file's stream is
// `bookMark` (empty when it has none): that stream as it is when it names a zone (a
// "[ZoneTransfer]" section with a "ZoneId=" digit), else kInternetZoneMark.
std::string ZoneMarkFor(std::string_view bookMark);

}  // namespace viewer
