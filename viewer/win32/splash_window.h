#pragma once
// The splash picture: a borderless window in the middle of the screen that shows a bitmap from
// the book for about three seconds, or until the reader clicks or presses a key.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "package/leafbook_layout.h"
#include "viewer/bitmap.h"

namespace viewer::win32 {

class SplashWindow {
 public:
  SplashWindow() = default;
  ~SplashWindow() { Close(); }
  SplashWindow(const SplashWindow&) = delete;
  SplashWindow& operator=(const SplashWindow&) = delete;

  // Shows `file` (a bitmap file already checked as `layout` says) centred in the work area of
  // the monitor where `owner` (the book's window, not yet shown) will appear, scaled for that
  // monitor's resolution, and above `owner` while both are up. False when the window cannot be
  // made.
  bool Show(HINSTANCE instance, package::ExpandedFile file, const BitmapLayout& layout, HWND owner);
  // Starts the three seconds, once the window behind the splash is up.
  void StartCountdown();
  // Takes the picture down (at once; again is harmless).
  void Close();
  bool IsShown() const { return window_ != nullptr; }
  HWND Handle() const { return window_; }
  // True for the clicks and keys that end the splash early.
  static bool EndsSplash(const MSG& message);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HWND window);

  HWND window_ = nullptr;
  package::ExpandedFile file_;
  BitmapLayout layout_;
};

}  // namespace viewer::win32
