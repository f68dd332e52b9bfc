#pragma once
// The About box: the product's name and version, the About text (scrollable, its line breaks
// kept), the brand's third string, and the brand's name as a link to the brand's homepage.
#include <windows.h>

#include "package/leafbook_layout.h"

namespace viewer::win32 {

// Shows the box for `header` over `owner` until the reader closes it.
void ShowAboutBox(HINSTANCE instance, HWND owner, const package::LeafbookHeader& header);

// Opens an address from the book in the default browser (or mail program); true when the
// system took it. Only call it with an address that opens in the default browser.
bool OpenInDefaultBrowser(const wchar_t* address);

}  // namespace viewer::win32
