#pragma once
// The security zone of the book's own pages. The browser engine asks the viewer, as its host,
// which zone an address belongs to and whether an action is allowed there. The book's pages
// come from the Leafbook the reader chose to run, like the pages of a site on the reader's
// own network: they get the Local intranet zone, and the actions a book needs are allowed
// there whatever that zone's settings are (scripts, style sheets, pictures, fonts, forms,
// refreshes, script access to safe controls). Controls that are not marked safe stay blocked.
// Every other address is left to the system's own zones.

#include <cstdint>
#include <string>
#include <string_view>

namespace viewer {

inline constexpr std::uint32_t kBookZone = 1;  // URLZONE_INTRANET

enum class ActionPolicy { Allow, Disallow, SystemDefault };

// The policy for `urlAction` (a URLACTION_* value) on a page of the book.
ActionPolicy BookActionPolicy(std::uint32_t urlAction);

// The security identity of every page of the book: the scheme and the host, so that all of
// them are one origin and none shares it with anything else.
std::string BookSecurityId();

}  // namespace viewer
