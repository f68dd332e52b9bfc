#include "ui/win32/message_box.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "ui/win32/window.h"

namespace ui::win32 {

namespace {

constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND;

struct BoxContent {
  const std::string& caption;
  const std::string& text;
  FontHandle font;  // the system's message font, for as long as the box shows
};

// The font that the system's message boxes use.
FontHandle MessageFont() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
    // Systems before Vista know the structure without its last field.
    metrics.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return nullptr;
  }
  return FontHandle(CreateFontIndirectA(&metrics.lfMessageFont));
}

// Sizes the box to its text and places it in the middle of the owner's screen, the text at the
// top and the button centred below, as the system's boxes are laid out.
void Arrange(HWND box, HWND text, HWND button, HFONT font, const std::string& content) {
  HWND owner = GetWindow(box, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(owner != nullptr ? owner : box, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;

  HDC dc = GetDC(box);
  const HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  RECT textRect{0, 0, (work.right - work.left) * 3 / 5, 0};
  DrawTextA(dc, content.c_str(), static_cast<int>(content.size()), &textRect,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SIZE okSize{};
  GetTextExtentPoint32A(dc, "OK", 2, &okSize);
  SelectObject(dc, previous);
  ReleaseDC(box, dc);

  const int unit = metrics.tmHeight;  // every distance scales with the font
  const int margin = unit;
  const int buttonWidth = std::max<int>(okSize.cx + 2 * unit, unit * 11 / 2);
  const int buttonHeight = unit * 7 / 4;
  const int textWidth = textRect.right - textRect.left, textHeight = textRect.bottom - textRect.top;
  const int clientWidth = std::max(textWidth, buttonWidth) + 2 * margin;
  const int clientHeight = margin + textHeight + margin + buttonHeight + margin * 3 / 4;

  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, kBoxStyle, FALSE, WS_EX_DLGMODALFRAME);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(box, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(text, nullptr, margin, margin, textWidth, textHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(button, nullptr, (clientWidth - buttonWidth) / 2, margin + textHeight + margin, buttonWidth,
               buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto& content = *reinterpret_cast<BoxContent*>(lParam);
      SetWindowTextA(box, content.caption.c_str());
      HINSTANCE instance = GetModuleHandleA(nullptr);
      HWND text =
          CreateWindowExA(0, "STATIC", content.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                          box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMessageTextId)), instance, nullptr);
      HWND button =
          CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 0, 0,
                          0, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr);
      for (HWND control : {text, button}) {
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(content.font.get()), FALSE);
      }
      Arrange(box, text, button, content.font.get(), content.text);
      SetFocus(button);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      // OK, Enter (the default button), Escape and the close button all end the box.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(box, IDOK);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowMessageBox(HWND owner, const std::string& caption, const std::string& text) {
  // An empty dialog template: the box makes its two controls itself, sized to the text.
  DLGTEMPLATE dialog{};
  dialog.style = kBoxStyle;
  dialog.dwExtendedStyle = WS_EX_DLGMODALFRAME;
  alignas(DWORD) WORD templateWords[(sizeof(DLGTEMPLATE) + 1) / 2 + 3] = {};  // then no menu, class or title
  std::memcpy(templateWords, &dialog, sizeof dialog);
  BoxContent content{caption, text, MessageFont()};
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(templateWords), owner,
                          BoxProc, reinterpret_cast<LPARAM>(&content));
}

}  // namespace ui::win32
