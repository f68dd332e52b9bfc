#include "viewer/win32/main_window.h"

#include <commctrl.h>

#include <iterator>

#include "viewer/book_url.h"
#include "viewer/pages.h"
#include "viewer/web_links.h"
#include "viewer/win32/about_box.h"
#include "viewer/win32/request_log.h"
#include "viewer/win32/resource_ids.h"
#include "viewer/win32/wide_text.h"
#include "viewer/zoom.h"

namespace viewer::win32 {

namespace {

using package::HeaderText;

constexpr wchar_t kClassName[] = L"VelloraLeafbook";
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED

struct ToolbarButton {
  int command;
  const wchar_t* text;
  BYTE style;
};

constexpr ToolbarButton kButtons[] = {
    {IDM_BACK, L"Back", BTNS_BUTTON},
    {IDM_FORWARD, L"Forward", BTNS_BUTTON},
    {IDM_HOME, L"Home", BTNS_BUTTON},
    {IDM_CONTENTS, L"Contents", BTNS_BUTTON},
    {0, nullptr, BTNS_SEP},
    {IDM_PRINT, L"Print", BTNS_BUTTON},
    {IDM_FIND, L"Find", BTNS_BUTTON},
    {IDM_SEARCH, L"Search", BTNS_BUTTON},
    {IDM_ZOOM, L"Zoom", BTNS_WHOLEDROPDOWN},
    {0, nullptr, BTNS_SEP},
    {IDM_ORDER, L"Order", BTNS_BUTTON},
};
// The buttons from here on are there only when the book has an ordering page.
constexpr std::size_t kFirstOrderButton = 9;

// Menu text shows '&' as a mnemonic: a product name's own '&' is doubled.
std::string MenuText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    escaped.push_back(c);
    if (c == '&') escaped.push_back('&');
  }
  return escaped;
}

// The resolution the system scales to, which the engine follows by itself
// (DOCHOSTUIFLAG_DPI_AWARE).
UINT SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

// The resolution of the monitor `window` is on: GetDpiForWindow where the system has it
// (Windows 10, version 1607), else the system's.
UINT WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  const auto function = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  const UINT dpi = function != nullptr ? function(window) : 0;
  return dpi != 0 ? dpi : SystemDpi();
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, Book& book, const ReaderStore& store)
    : instance_(instance), book_(book), store_(store) {
  placeKnown_ = store_.LoadWindowPlace(place_);
  zoom_ = store_.LoadZoom();
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (toolbarFont_ != nullptr) DeleteObject(toolbarFont_);
}

bool MainWindow::Create(HRESULT& result) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance_;
  windowClass.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(IDI_VIEWER));
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszMenuName = MAKEINTRESOURCEW(IDR_MAIN_MENU);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);

  std::string caption = book_.Text(HeaderText::ProductName);
  const std::string& version = book_.Text(HeaderText::Version);
  if (!caption.empty() && !version.empty()) caption += ' ';
  caption += version;
  if (caption.empty()) caption = "Leafbook";
  const RECT place = Placement();
  window_ =
      CreateWindowExA(0, "VelloraLeafbook", caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.left,
                      place.top, place.right - place.left, place.bottom - place.top, nullptr, nullptr, instance_, this);
  if (window_ == nullptr) {
    result = HRESULT_FROM_WIN32(GetLastError());
    return false;
  }
  accelerators_ = LoadAcceleratorsW(instance_, MAKEINTRESOURCEW(IDR_ACCELERATORS));
  CreateToolbar();
  PrepareMenu();
  RECT area;
  GetClientRect(window_, &area);
  result = browser_.Create(window_, area, book_.Names(), *this);
  if (FAILED(result)) {
    DestroyWindow(window_);
    return false;
  }
  Layout();
  ApplyZoom(WindowDpi(window_));
  return true;
}

RECT MainWindow::Placement() const {
  if (placeKnown_) {
    const RECT remembered = {place_.left, place_.top, place_.right, place_.bottom};
    // Only a place that still lies on a monitor: screens change between readings.
    if (MonitorFromRect(&remembered, MONITOR_DEFAULTTONULL) != nullptr) return remembered;
  }
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = (work.right - work.left) * 4 / 5;
  const int height = (work.bottom - work.top) * 4 / 5;
  const int left = work.left + (work.right - work.left - width) / 2;
  const int top = work.top + (work.bottom - work.top - height) / 2;
  return {left, top, left + width, top + height};
}

void MainWindow::Show(HWND splash) {
  const bool maximized = placeKnown_ && place_.maximized;
  ShowWindow(window_, maximized ? SW_SHOWMAXIMIZED : (splash == nullptr ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE));
  if (splash != nullptr) SetWindowPos(window_, splash, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  UpdateWindow(window_);
  LogEvent("window");
}

void MainWindow::Activate() {
  SetForegroundWindow(window_);
  browser_.Focus();
}

bool MainWindow::HandleKey(MSG& message) {
  // Ctrl+wheel over the page zooms as Ctrl+Plus and Ctrl+Minus do, and is remembered.
  if (message.message == WM_MOUSEWHEEL && (GET_KEYSTATE_WPARAM(message.wParam) & MK_CONTROL) != 0 &&
      (message.hwnd == window_ || IsChild(window_, message.hwnd))) {
    const int delta = GET_WHEEL_DELTA_WPARAM(message.wParam);
    if (delta != 0) SetZoom(delta > 0 ? ZoomedIn(zoom_) : ZoomedOut(zoom_));
    return true;
  }
  if (accelerators_ != nullptr && TranslateAcceleratorW(window_, accelerators_, &message)) return true;
  if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) return browser_.HandleKey(message);
  return false;
}

void MainWindow::CreateToolbar() {
  toolbar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                             WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_TOP | CCS_NODIVIDER, 0, 0, 0, 0,
                             window_, nullptr, instance_, nullptr);
  if (toolbar_ == nullptr) return;
  SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(toolbar_, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  SendMessageW(toolbar_, TB_SETIMAGELIST, 0, 0);
  const bool ordering = !WebAddressOfField(book_.Text(HeaderText::OrderingURL)).empty();
  for (std::size_t index = 0; index < std::size(kButtons) && (ordering || index < kFirstOrderButton); ++index) {
    const ToolbarButton& button = kButtons[index];
    TBBUTTON added = {};
    added.iBitmap = I_IMAGENONE;
    added.idCommand = button.command;
    added.fsState = TBSTATE_ENABLED;
    added.fsStyle = static_cast<BYTE>(button.style | (button.style == BTNS_SEP ? 0 : BTNS_AUTOSIZE | BTNS_SHOWTEXT));
    added.iString = reinterpret_cast<INT_PTR>(button.text);
    SendMessageW(toolbar_, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&added));
  }
  // The window's own monitor may have another scale than the system's, and no WM_DPICHANGED
  // tells of it at creation ("WM_DPICHANGED message": sent when the scale changes).
  FitToolbarFont(WindowDpi(window_));
  SendMessageW(toolbar_, TB_ENABLEBUTTON, IDM_BACK, FALSE);
  SendMessageW(toolbar_, TB_ENABLEBUTTON, IDM_FORWARD, FALSE);
}

void MainWindow::FitToolbarFont(UINT dpi) {
  // The system's message font, at the monitor's resolution.
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  metrics.lfMessageFont.lfHeight =
      MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
  HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  SendMessageW(toolbar_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (toolbarFont_ != nullptr) DeleteObject(toolbarFont_);
  toolbarFont_ = font;
  SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
}

void MainWindow::PrepareMenu() {
  HMENU menu = GetMenu(window_);
  if (WebAddressOfField(book_.Text(HeaderText::HomepageURL)).empty()) DeleteMenu(menu, IDM_WEB_PAGE, MF_BYCOMMAND);
  if (WebAddressOfField(book_.Text(HeaderText::OrderingURL)).empty()) DeleteMenu(menu, IDM_ORDER, MF_BYCOMMAND);
  const std::string about = "&About " + MenuText(book_.Text(HeaderText::ProductName)) + "...";
  ModifyMenuA(menu, IDM_ABOUT, MF_BYCOMMAND | MF_STRING, IDM_ABOUT, about.c_str());
  EnableMenuItem(menu, IDM_BACK, MF_BYCOMMAND | MF_GRAYED);
  EnableMenuItem(menu, IDM_FORWARD, MF_BYCOMMAND | MF_GRAYED);
}

void MainWindow::Layout() {
  RECT client;
  GetClientRect(window_, &client);
  if (toolbar_ != nullptr) {
    SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
    RECT bar;
    GetWindowRect(toolbar_, &bar);
    client.top += bar.bottom - bar.top;
  }
  browser_.Resize(client);
}

void MainWindow::HistoryChanged(bool back, bool enabled) {
  const int command = back ? IDM_BACK : IDM_FORWARD;
  EnableMenuItem(GetMenu(window_), static_cast<UINT>(command), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  if (toolbar_ != nullptr) SendMessageW(toolbar_, TB_ENABLEBUTTON, static_cast<WPARAM>(command), enabled);
}

void MainWindow::OpenOutside(const wchar_t* address) { OpenInDefaultBrowser(address); }

void MainWindow::OpenDocument(std::size_t entry) {
  std::string problem;
  if (documents_.Open(window_, book_, entry, problem)) return;
  // Built by appending: gcc 12's -Wrestrict misreads "literal" + std::string&& at -O3.
  std::string text = "\"";
  text.append(Utf8OfAnsi(book_.Names().Name(entry))).append("\" cannot be opened: ").append(problem);
  LogEvent("document-failed", text);
  MessageBoxW(window_, WideOfUtf8(text).c_str(), L"Leafbook", MB_OK | MB_ICONERROR);
}

bool MainWindow::ShowPageMenu(DWORD context, POINT point) {
  // Text fields and selected text keep the engine's menu (cut, copy, paste, select all); on
  // the rest of the page the reader gets the book's own commands, without the engine's that
  // cannot work in a book (open in a new window, save, shortcuts, favorites, source).
  if (context == CONTEXT_MENU_CONTROL || context == CONTEXT_MENU_TEXTSELECT) return false;
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return false;
  HMENU main = GetMenu(window_);
  const struct {
    UINT command;
    const wchar_t* text;
  } items[] = {{IDM_BACK, L"&Back"}, {IDM_FORWARD, L"&Forward"}, {IDM_HOME, L"&Home"}, {IDM_REFRESH, L"&Refresh"},
               {0, nullptr},         {IDM_PRINT, L"&Print..."}};
  for (const auto& item : items) {
    if (item.text == nullptr) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      const UINT state = GetMenuState(main, item.command, MF_BYCOMMAND) & MF_GRAYED;
      AppendMenuW(menu, MF_STRING | state, item.command, item.text);
    }
  }
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, window_, nullptr);
  DestroyMenu(menu);
  return true;
}

void MainWindow::OpenField(HeaderText field) {
  const std::string address = WebAddressOfField(book_.Text(field));
  if (!address.empty()) OpenInDefaultBrowser(WideOfAnsi(address).c_str());
}

void MainWindow::SetZoom(int percent) {
  zoom_ = percent;
  store_.SaveZoom(percent);
  ApplyZoom(dpi_);
}

void MainWindow::ApplyZoom(UINT dpi) {
  dpi_ = dpi;
  browser_.Zoom(PageZoom(zoom_, dpi, SystemDpi()));
}

void MainWindow::ShowZoomMenu(const RECT& button) {
  HMENU zoom = GetSubMenu(GetSubMenu(GetMenu(window_), 2), 0);
  POINT corner = {button.left, button.bottom};
  ClientToScreen(toolbar_, &corner);
  TrackPopupMenu(zoom, TPM_LEFTALIGN | TPM_TOPALIGN, corner.x, corner.y, 0, window_, nullptr);
}

void MainWindow::Command(int id) {
  switch (id) {
    case IDM_BACK:
      browser_.GoBack();
      break;
    case IDM_FORWARD:
      browser_.GoForward();
      break;
    case IDM_HOME:
      Navigate(PageUrl(HomePage(book_.Header(), book_.Names()), book_.Names()));
      break;
    case IDM_SEARCH:
      Navigate(SearchPageUrl(""));  // the search box alone; the reader types there
      break;
    case IDM_CONTENTS:
      Navigate(ContentsPageUrl());
      break;
    case IDM_REFRESH:
      browser_.Refresh();
      break;
    case IDM_PRINT:
      browser_.Print();
      break;
    case IDM_FIND:
      browser_.Find();
      break;
    case IDM_EXIT:
      PostMessageW(window_, WM_CLOSE, 0, 0);
      break;
    case IDM_ZOOM: {
      RECT button;
      SendMessageW(toolbar_, TB_GETRECT, IDM_ZOOM, reinterpret_cast<LPARAM>(&button));
      ShowZoomMenu(button);
      break;
    }
    case IDM_ZOOM_IN:
      SetZoom(ZoomedIn(zoom_));
      break;
    case IDM_ZOOM_OUT:
      SetZoom(ZoomedOut(zoom_));
      break;
    case IDM_ZOOM_RESET:
      SetZoom(kNormalZoom);
      break;
    case IDM_ABOUT:
      ShowAboutBox(instance_, window_, book_.Header());
      break;
    case IDM_WEB_PAGE:
      OpenField(HeaderText::HomepageURL);
      break;
    case IDM_ORDER:
      OpenField(HeaderText::OrderingURL);
      break;
    default:
      break;
  }
}

void MainWindow::SavePlace() {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(window_, &placement)) return;
  // The restored window's rectangle is in workspace coordinates: make it screen coordinates.
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &info);
  const int dx = info.rcWork.left - info.rcMonitor.left;
  const int dy = info.rcWork.top - info.rcMonitor.top;
  const RECT& normal = placement.rcNormalPosition;
  const WindowPlace place{normal.left + dx, normal.top + dy, normal.right + dx, normal.bottom + dy,
                          placement.showCmd == SW_SHOWMAXIMIZED};
  WindowPlace checked;
  if (ParseWindowPlace(FormatWindowPlace(place), checked)) store_.SaveWindowPlace(place);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_COMMAND:
      Command(LOWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == toolbar_ && header->code == TBN_DROPDOWN) {
        ShowZoomMenu(reinterpret_cast<const NMTOOLBARW*>(lParam)->rcButton);
        return TBDDRET_DEFAULT;
      }
      break;
    }
    case WM_ACTIVATE:
      browser_.FrameActivated(LOWORD(wParam) != WA_INACTIVE);
      // DefWindowProc would give the focus to this frame window ("WM_ACTIVATE message"), taking
      // it from the page whose keys (PageDown, arrows, Space) the reader expects to work. A
      // window activated while minimized gets the focus when restored (WM_SETFOCUS).
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
        browser_.Focus();
        return 0;
      }
      break;
    case WM_SETFOCUS:
      browser_.Focus();
      return 0;
    case BrowserHost::kRunDeferredMessage:
      browser_.RunDeferred();
      return 0;
    case kDpiChanged: {
      FitToolbarFont(HIWORD(wParam));
      ApplyZoom(HIWORD(wParam));
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      SavePlace();
      LogEvent("close");
      browser_.Destroy();
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

}  // namespace viewer::win32
