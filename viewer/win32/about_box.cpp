#include "viewer/win32/about_box.h"

#include <shellapi.h>

#include <string>

#include "viewer/web_links.h"
#include "viewer/win32/request_log.h"
#include "viewer/win32/resource_ids.h"
#include "viewer/win32/wide_text.h"
#include "viewer/windows_text.h"

namespace viewer::win32 {

namespace {

using package::HeaderText;

struct AboutState {
  const package::LeafbookHeader* header;
  std::string brandAddress;  // empty: the brand's name is no link
  HFONT linkFont;
};

void SetText(HWND dialog, int control, const std::string& text) { SetDlgItemTextA(dialog, control, text.c_str()); }

INT_PTR CALLBACK AboutProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<AboutState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      state = reinterpret_cast<AboutState*>(lParam);
      const package::LeafbookHeader& header = *state->header;
      SetWindowTextA(dialog, ("About " + header.Text(HeaderText::ProductName)).c_str());
      SetText(dialog, IDC_ABOUT_PRODUCT, header.Text(HeaderText::ProductName));
      SetText(dialog, IDC_ABOUT_VERSION, "Version " + header.Text(HeaderText::Version));
      SetText(dialog, IDC_ABOUT_TEXT, WithCrLf(header.AboutText));
      SetText(dialog, IDC_ABOUT_BRAND_INFO, header.Text(HeaderText::BrandInfo));
      SetText(dialog, IDC_ABOUT_BRAND_NAME, header.Text(HeaderText::BrandName));
      if (!state->brandAddress.empty()) {
        LOGFONTW font = {};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
        font.lfUnderline = TRUE;
        state->linkFont = CreateFontIndirectW(&font);
        SendDlgItemMessageW(dialog, IDC_ABOUT_BRAND_NAME, WM_SETFONT, reinterpret_cast<WPARAM>(state->linkFont), 0);
      }
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
      if (state != nullptr && !state->brandAddress.empty() &&
          reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDC_ABOUT_BRAND_NAME)) {
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_HOTLIGHT));
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
      }
      return FALSE;
    case WM_SETCURSOR:
      if (state != nullptr && !state->brandAddress.empty() &&
          reinterpret_cast<HWND>(wParam) == GetDlgItem(dialog, IDC_ABOUT_BRAND_NAME)) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_ABOUT_BRAND_NAME && HIWORD(wParam) == STN_CLICKED && state != nullptr &&
          !state->brandAddress.empty()) {
        OpenInDefaultBrowser(WideOfAnsi(state->brandAddress).c_str());
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowAboutBox(HINSTANCE instance, HWND owner, const package::LeafbookHeader& header) {
  AboutState state{&header, WebAddressOfField(header.Text(HeaderText::BrandHomepage)), nullptr};
  DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ABOUT), owner, AboutProcedure, reinterpret_cast<LPARAM>(&state));
  if (state.linkFont != nullptr) DeleteObject(state.linkFont);
}

bool OpenInDefaultBrowser(const wchar_t* address) {
  LogEvent("browser-open", Utf8Of(address));
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace viewer::win32
