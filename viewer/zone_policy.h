#pragma once
// The security zone of the book's own pages. The browser engine asks the viewer, as its host,
// which zone an address belongs to and whether an action is allowed there. The actions a book
// needs are allowed on its pages whatever the zone's settings are (scripts, style sheets,
// pictures, fonts, forms, refreshes, script access to safe controls); controls that are not
// marked safe stay blocked, and no control is installed and no file downloaded from them. Every other address is left
// to the system's own zones.
//
// Which zone, and the document mode that follows from it, as the engine's documentation has
// it:
// - "How Internet Explorer Chooses Between Document Modes" ([MS-IEDOCO] 2.1.3.1): a page with a
//   valid <!DOCTYPE> gets a standards mode, a page without one Quirks mode; the Compatibility
//   View settings can force a page into a less standard mode; and (same document, on the
//   Compatibility View settings) "If a webpage is retrieved from a website in the Local
//   intranet zone, IE7 mode is used" when "Display intranet sites in Compatibility View" is on.
//   Whether it is on is the reader's system's choice (Internet Explorer 11's settings ship it
//   on; the setup setting "IntranetCompatibilityMode" documents off as its default), so in the
//   Local intranet zone a book's standards pages could be shown in IE7 mode on any reader's
//   machine. The book's pages are in the Internet zone instead,
//   where only the Compatibility View list applies, and that list names web domains, never
//   our scheme's "book".
// - "Internet Feature Controls (B..C)", FEATURE_BROWSER_EMULATION: 11000 "Webpages containing
//   standards-based !DOCTYPE directives are displayed in IE11 edge mode"; without the value a
//   hosted control uses IE7 mode. 11001 would force edge mode regardless of the DOCTYPE, which
//   old pages without one, written for Quirks mode, would not survive: the viewer asks for
//   11000 (viewer/win32/reader_store.h, StandardsModeSetting).
// The Internet zone's stricter defaults do not reach the book: what its pages need is allowed
// above, and what is not listed is what the zone allows any web page.
#include <cstdint>
#include <string>
#include <string_view>

namespace viewer {

inline constexpr std::uint32_t kBookZone = 3;  // URLZONE_INTERNET

enum class ActionPolicy { Allow, Disallow, SystemDefault };

// The policy for `urlAction` (a URLACTION_* value) on a page of the book.
ActionPolicy BookActionPolicy(std::uint32_t urlAction);

// The security identity of every page of the book: the scheme and the host, so that all of
// them are one origin and none shares it with anything else.
std::string BookSecurityId();

}  // namespace viewer
