#include "viewer/win32/splash_window.h"

#include <string>

#include "viewer/win32/request_log.h"

namespace viewer::win32 {

namespace {

constexpr wchar_t kClassName[] = L"VelloraLeafbookSplash";
constexpr UINT_PTR kTimer = 1;
constexpr UINT kShownMilliseconds = 3000;

// The monitor's dots per inch: the effective resolution where the system can tell it.
UINT MonitorDpi(HMONITOR monitor) {
  using GetDpiForMonitorProc = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  UINT dpiX = 0;
  UINT dpiY = 0;
  if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
    const auto getDpi =
        reinterpret_cast<GetDpiForMonitorProc>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    const bool found = getDpi != nullptr && SUCCEEDED(getDpi(monitor, 0, &dpiX, &dpiY));
    FreeLibrary(shcore);
    if (found) return dpiX;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

}  // namespace

bool SplashWindow::Show(HINSTANCE instance, package::ExpandedFile file, const BitmapLayout& layout, HWND owner) {
  file_ = std::move(file);
  layout_ = layout;
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);

  RECT where;
  GetWindowRect(owner, &where);
  HMONITOR monitor = MonitorFromRect(&where, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  const UINT dpi = MonitorDpi(monitor);
  const int width = MulDiv(layout_.width, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
  const int height = MulDiv(layout_.height, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
  const RECT& area = info.rcWork;
  window_ = CreateWindowExW(
      WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, area.left + (area.right - area.left - width) / 2,
      area.top + (area.bottom - area.top - height) / 2, width, height, owner, nullptr, instance, this);
  if (window_ == nullptr) return false;
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  UpdateWindow(window_);
  // Let the picture reach the screen now: making the browser control may keep the thread busy.
  MSG message;
  while (PeekMessageW(&message, window_, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  char size[32];
  wsprintfA(size, "%dx%d", static_cast<int>(layout_.width), static_cast<int>(layout_.height));
  LogEvent("splash", size);
  return true;
}

void SplashWindow::StartCountdown() {
  if (window_ != nullptr) SetTimer(window_, kTimer, kShownMilliseconds, nullptr);
}

void SplashWindow::Close() {
  if (window_ == nullptr) return;
  HWND window = window_;
  window_ = nullptr;
  DestroyWindow(window);
  LogEvent("splash-closed");
  file_ = {};
}

bool SplashWindow::EndsSplash(const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

void SplashWindow::Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(file_.bytes.get() + layout_.infoOffset);
  SetStretchBltMode(dc, HALFTONE);
  StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, layout_.width, layout_.height,
                file_.bytes.get() + layout_.bitsOffset, info, DIB_RGB_COLORS, SRCCOPY);
  EndPaint(window, &paint);
}

LRESULT CALLBACK SplashWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* self = reinterpret_cast<SplashWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT:
      if (self != nullptr && self->file_.bytes != nullptr) {
        self->Paint(window);
        return 0;
      }
      break;
    case WM_TIMER:
    case WM_LBUTTONDOWN:
    case WM_KEYDOWN:
      if (self != nullptr) self->Close();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace viewer::win32
