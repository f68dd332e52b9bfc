#include "ui/win32/window.h"

#include <stdexcept>
#include <vector>

#include "platform/errors.h"
#include "ui/win32/application.h"

namespace ui::win32 {

namespace {

constexpr const char* kObjectProperty = "Vellora.Win32Window";
constexpr const char* kFormClass = "VelloraForm";
constexpr const char* kPanelClass = "VelloraPanel";
constexpr int kToolTipWidth = 300;  // pixels at 96 DPI; longer hints wrap

ATOM formClassAtom = 0;

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

FontHandle MakeFont(const std::string& name, int points, int dpi, bool bold) {
  return FontHandle(CreateFontA(-MulDiv(points, dpi, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, name.c_str()));
}

bool IsFormWindow(HWND window) { return static_cast<ATOM>(GetClassWord(window, GCW_ATOM)) == formClassAtom; }

// The one window procedure of our own windows. Every message goes to the bound object through
// the dispatcher, so no exception ever crosses back into the system: it is shown in the error
// box, the message counts as handled, and the program goes on.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    Bind(window, static_cast<Win32Window*>(creation->lpCreateParams));
  }
  if (Win32Window* object = Win32WindowOf(window)) {
    bool handled = false;
    LRESULT result = 0;
    if (!Dispatch(object->Context().App(), [&] { handled = object->OnMessage(message, wParam, lParam, result); })) {
      return 0;
    }
    if (handled) return result;
  }
  return IsFormWindow(window) ? DefDlgProcA(window, message, wParam, lParam)
                              : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// ---- binding ----

Win32Window* Win32WindowOf(HWND window) {
  return window != nullptr ? static_cast<Win32Window*>(GetPropA(window, kObjectProperty)) : nullptr;
}

void Bind(HWND window, Win32Window* object) { SetPropA(window, kObjectProperty, object); }

void Unbind(HWND window) { RemovePropA(window, kObjectProperty); }

Win32Window& Win32WindowOfControl(const Control& control) {
  auto* object = dynamic_cast<Win32Window*>(const_cast<Control*>(&control));
  if (object == nullptr) throw std::logic_error(control.Name() + " is not a Win32 control");
  return *object;
}

// ---- window classes ----

const char* FormClassName() { return kFormClass; }

void RegisterWindowClasses() {
  if (formClassAtom != 0) return;
  WNDCLASSEXA form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = WindowProc;
  form.cbWndExtra = DLGWINDOWEXTRA;
  form.hInstance = GetModuleHandleA(nullptr);
  form.hIcon = LoadIconA(form.hInstance, "MAINICON");
  form.hCursor = LoadCursor(nullptr, IDC_ARROW);
  form.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  form.lpszClassName = kFormClass;
  formClassAtom = RegisterClassExA(&form);

  WNDCLASSEXA panel = form;
  panel.cbWndExtra = 0;
  panel.hIcon = nullptr;
  panel.lpszClassName = kPanelClass;
  if (formClassAtom == 0 || RegisterClassExA(&panel) == 0) {
    throw platform::Exception("Cannot register the window classes");
  }
}

// ---- containers ----

bool Win32Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Notifications of child controls go to the child's own object.
  switch (message) {
    case WM_COMMAND:
      if (Win32Window* child = Win32WindowOf(reinterpret_cast<HWND>(lParam))) {
        child->OnCommand(HIWORD(wParam));
        result = 0;
        return true;
      }
      return false;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      Win32Window* child = Win32WindowOf(header.hwndFrom);
      return child != nullptr && child->OnNotify(header, result);
    }
    case WM_CTLCOLORSTATIC:
      if (Win32Window* child = Win32WindowOf(reinterpret_cast<HWND>(lParam))) {
        if (HBRUSH brush = child->OnColor(reinterpret_cast<HDC>(wParam))) {
          result = reinterpret_cast<LRESULT>(brush);
          return true;
        }
      }
      return false;
    case WM_SETCURSOR:
      if (Win32Window* child = Win32WindowOf(reinterpret_cast<HWND>(wParam)); child && child->HasHandCursor()) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        result = TRUE;
        return true;
      }
      return false;
    case WM_CLOSE:
      // A multi-line edit box answers Escape by asking its parent to close; a page or panel
      // never closes (the system's default would destroy it with every control inside).
      result = 0;
      return true;
    case WM_NEXTDLGCTL:
      // A multi-line edit box passes Tab and Shift+Tab to its parent as this request; the
      // form's dialog manager moves the focus.
      if (Handle() == Context().FormWindow()) return false;
      result = SendMessageA(Context().FormWindow(), WM_NEXTDLGCTL, wParam, lParam);
      return true;
    case kControlPostedMessage:
      if (Win32Window* child = Win32WindowOf(reinterpret_cast<HWND>(lParam))) child->OnPosted();
      result = 0;
      return true;
    default:
      return false;
  }
}

// ---- form context ----

FormContext::FormContext(Win32Application& app, const std::string& fontName, int fontPoints)
    : app_(app),
      dpi_(ScreenDpi()),
      font_(MakeFont(fontName, fontPoints, dpi_, false)),
      boldFont_(MakeFont(fontName, fontPoints, dpi_, true)) {}

void FormContext::AttachForm(HWND form) {
  form_ = form;
  toolTips_ =
      CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (toolTips_ != nullptr) {
    SendMessageA(toolTips_, TTM_SETMAXTIPWIDTH, 0, Scale(kToolTipWidth));
    SendMessageA(toolTips_, WM_SETFONT, reinterpret_cast<WPARAM>(Font(false)), FALSE);
  }
}

void FormContext::EnableControl(HWND window, bool enabled) {
  const HWND focus = GetFocus();
  const bool hadFocus = focus != nullptr && (focus == window || IsChild(window, focus));
  EnableWindow(window, enabled ? TRUE : FALSE);
  if (!enabled && hadFocus) {
    if (window == defaultButton_) defaultButtonLostFocus_ = true;
    const bool toDefault = defaultButton_ != nullptr && defaultButton_ != window && IsWindowEnabled(defaultButton_) &&
                           IsWindowVisible(defaultButton_);
    SendMessageA(form_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(toDefault ? defaultButton_ : nullptr),
                 toDefault ? TRUE : FALSE);
  } else if (enabled && window == defaultButton_ && defaultButtonLostFocus_) {
    defaultButtonLostFocus_ = false;
    SendMessageA(form_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE);
  }
}

void FormContext::AddToolTip(HWND tool, const std::string& hint) const {
  if (toolTips_ == nullptr || hint.empty()) return;
  TTTOOLINFOA info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = GetParent(tool);
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  info.hinst = nullptr;
  std::string text = hint;  // the tool tip copies it
  info.lpszText = text.data();
  SendMessageA(toolTips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

// ---- creating windows ----

HWND CreateChildControl(FormContext& context, HWND parent, const char* className, DWORD style, DWORD exStyle,
                        const ControlSpec& spec, const std::string& text, int extraHeight) {
  style |= WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (spec.tabStop ? WS_TABSTOP : 0);
  const Bounds& b = spec.bounds;
  HWND window =
      CreateWindowExA(exStyle, className, text.c_str(), style, context.Scale(b.left), context.Scale(b.top),
                      context.Scale(b.width), context.Scale(b.height + extraHeight), parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) throw platform::Exception("Error creating window " + spec.name);
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(context.Font(spec.bold)), FALSE);
  context.AddToolTip(window, spec.hint);
  return window;
}

HWND CreateContainerWindow(FormContext& context, HWND parent, DWORD exStyle, const ControlSpec& spec,
                           Win32Window* object) {
  const Bounds& b = spec.bounds;
  HWND window = CreateWindowExA(
      exStyle | WS_EX_CONTROLPARENT, kPanelClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
      context.Scale(b.left), context.Scale(b.top), context.Scale(b.width), context.Scale(b.height), parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), GetModuleHandleA(nullptr), object);
  if (window == nullptr) throw platform::Exception("Error creating window " + spec.name);
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(context.Font(spec.bold)), FALSE);
  return window;
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  const int copied = GetWindowTextA(window, buffer.data(), length + 1);
  return std::string(buffer.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

}  // namespace ui::win32
