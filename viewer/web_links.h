#pragma once
// Addresses that leave the book. The viewer hands them to the reader's default browser (or
// mail program) and nothing else: an address from a Leafbook is outside input, so a text that
// is not a web or mail address is never opened, whatever program it might name.

#include <string>
#include <string_view>

namespace viewer {

// True for an "http:" or "https:" address (the scheme in any letter case).
bool IsWebAddress(std::string_view address);

// True for the links that open in the default browser instead of inside the book: "http:",
// "https:" and "mailto:" addresses.
bool OpensInDefaultBrowser(std::string_view address);

// The address to open for a header field that names a web page (HomepageURL, OrderingURL,
// BrandHomepage): the field itself when it opens in the default browser, "http://" and the
// field when it starts with "www.", and empty otherwise (the field is unset or not an address
// the viewer opens). Blanks around the field are ignored; one inside makes it no address.
std::string WebAddressOfField(std::string_view field);

}  // namespace viewer
