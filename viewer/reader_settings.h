#pragma once
// What the viewer remembers for each reader and publication, and where: under
// HKEY_CURRENT_USER\Software\<BrandName>\Leafbooks\<ProductName>\<Version>, the value
// "IntroShown" (1 once the intro page was shown), "Window" (the window's place), "Zoom"
// (the reader's page zoom in percent, see viewer/zoom.h) and "StandardsModeMade".

#include <string>
#include <string_view>

#include "package/leafbook_layout.h"

namespace viewer {

inline constexpr const char* kIntroShownValue = "IntroShown";
inline constexpr const char* kWindowValue = "Window";
inline constexpr const char* kZoomValue = "Zoom";
// 1 while the publication's viewer has made the engine's standards mode value under its file
// name (see viewer/win32/reader_store.h), so that a run cut short takes it back next time.
inline constexpr const char* kStandardsModeValue = "StandardsModeMade";

// A name from a header made usable as one registry key name: '\' and control characters
// become '_', blanks at either end are dropped, at most 255 bytes are kept, and an empty name
// becomes "_". So a crafted name can never reach another key.
std::string SafeKeyName(std::string_view name);

// The settings key below HKEY_CURRENT_USER for the publication whose header this is.
std::string SettingsKeyPath(const package::LeafbookHeader& header);

// The main window's place, as the "Window" value keeps it: "left,top,right,bottom,state"
// with state "normal" or "maximized" (coordinates of the restored window, in pixels).
struct WindowPlace {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool maximized = false;
};

std::string FormatWindowPlace(const WindowPlace& place);
// False when `text` is not such a value, or names a window narrower or lower than 100 pixels
// or larger than 100000.
bool ParseWindowPlace(std::string_view text, WindowPlace& place);

}  // namespace viewer
