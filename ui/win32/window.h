#pragma once
// The plumbing shared by every window of the Win32 backend: the binding between a window
// handle and its C++ object, the one window procedure, scaling from 96 DPI, fonts, tool tips
// and the creation of child controls. Internal to ui/win32.

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "ui/controls.h"
#include "ui/error_box.h"

namespace ui::win32 {

class Win32Application;

// Deletes a GDI object (font, bitmap) when its owner goes.
struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using BitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
struct IconDeleter {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// What the controls of one form share: the application, the screen's scale, the form's two
// fonts and its tool tip window.
class FormContext {
 public:
  FormContext(Win32Application& app, const std::string& fontName, int fontPoints);

  Win32Application& App() const { return app_; }
  // Pixels at 96 DPI to pixels on this screen.
  int Scale(int pixels) const { return MulDiv(pixels, dpi_, 96); }
  HFONT Font(bool bold) const { return bold ? boldFont_.get() : font_.get(); }
  HWND FormWindow() const { return form_; }

  // Called once the form's window exists: creates the tool tip window that it owns.
  void AttachForm(HWND form);
  // The button that Enter presses.
  void SetDefaultButton(HWND button) { defaultButton_ = button; }
  // Enables or disables a control of the form. Disabling the control that has the focus
  // would leave the form with none, and keys would then reach it only as system keys (Tab,
  // Enter and Space would do nothing): the focus moves to the default button, or to the first
  // control that can take it. The default button gets the focus back when it is enabled again.
  void EnableControl(HWND window, bool enabled);
  // Shows `hint` while the mouse rests on `tool`.
  void AddToolTip(HWND tool, const std::string& hint) const;

 private:
  Win32Application& app_;
  int dpi_;
  FontHandle font_;
  FontHandle boldFont_;
  HWND form_ = nullptr;
  HWND toolTips_ = nullptr;  // owned by the form's window, destroyed with it
  HWND defaultButton_ = nullptr;
  bool defaultButtonLostFocus_ = false;  // it had the focus when it was disabled
};

// A control posts this to its parent window (lParam: the control's window) to act once the
// system has finished handling the current event; the parent calls the control's OnPosted.
inline constexpr UINT kControlPostedMessage = WM_APP + 1;

// The C++ object of a window of ours: what the window procedure knows of it.
class Win32Window {
 public:
  virtual ~Win32Window() = default;
  virtual HWND Handle() const = 0;
  virtual FormContext& Context() const = 0;

  // A notification that this control sent its parent (the WM_COMMAND code).
  virtual void OnCommand(WORD code) { (void)code; }
  // A WM_NOTIFY notification that this control sent its parent; false passes it on to the
  // system's default handling.
  virtual bool OnNotify(const NMHDR& header, LRESULT& result) {
    (void)header;
    (void)result;
    return false;
  }
  // WM_CTLCOLORSTATIC for this control: a brush when it colours itself, else null.
  virtual HBRUSH OnColor(HDC dc) {
    (void)dc;
    return nullptr;
  }
  virtual bool HasHandCursor() const { return false; }
  // The kControlPostedMessage this control posted has arrived.
  virtual void OnPosted() {}
  // A message to one of our own windows (form, panel, page); false passes it on to the
  // system's default handling.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

// The C++ object bound to a window of ours, or null for any other window.
Win32Window* Win32WindowOf(HWND window);
void Bind(HWND window, Win32Window* object);
void Unbind(HWND window);

// The window classes of our own windows; both use the one window procedure. The form's class
// has the dialog manager's extra bytes and falls back to DefDlgProc, so Tab, Enter and the
// default button behave as in a dialog.
const char* FormClassName();
void RegisterWindowClasses();

// A control or container of this backend: the Win32 side of one ui:: interface.
template <typename Base>
class Win32Control : public Base, public Win32Window {
 public:
  template <typename... BaseArgs>
  explicit Win32Control(FormContext& context, BaseArgs&&... baseArgs)
      : Base(std::forward<BaseArgs>(baseArgs)...), context_(context) {}
  ~Win32Control() override { DestroyOwnWindow(); }

  HWND Handle() const override { return window_; }
  FormContext& Context() const override { return context_; }

  void SetVisible(bool visible) override { ShowWindow(window_, visible ? SW_SHOW : SW_HIDE); }
  bool Visible() const override { return (GetWindowLongPtrA(window_, GWL_STYLE) & WS_VISIBLE) != 0; }
  void SetEnabled(bool enabled) override { context_.EnableControl(window_, enabled); }
  bool Enabled() const override { return IsWindowEnabled(window_) != FALSE; }

 protected:
  // Binds a standard control created for this object.
  void Attach(HWND window) {
    window_ = window;
    Bind(window, this);
  }
  // For our own window classes: the window procedure binds them on WM_NCCREATE.
  void SetHandle(HWND window) { window_ = window; }

  // Children first (their windows live inside ours), then our own window. Safe to call twice.
  void DestroyOwnWindow() {
    if constexpr (std::is_base_of_v<Container, Base>) this->DestroyChildren();
    if (window_ != nullptr) {
      Unbind(window_);
      DestroyWindow(window_);
      window_ = nullptr;
    }
  }

  FormContext& context_;
  HWND window_ = nullptr;
};

// Creates a standard control as a child of `parent`: visible, a tab stop when the ControlSpec
// asks for one, the form's font and the tool tip it names. Raises platform::Exception when
// the system refuses.
HWND CreateChildControl(FormContext& context, HWND parent, const char* className, DWORD style, DWORD exStyle,
                        const ControlSpec& spec, const std::string& text, int extraHeight = 0);
// Creates one of our own container windows (panel class) bound to `object`.
HWND CreateContainerWindow(FormContext& context, HWND parent, DWORD exStyle, const ControlSpec& spec,
                           Win32Window* object);

// The window object of a control made by this backend; raises std::logic_error for any other.
Win32Window& Win32WindowOfControl(const Control& control);

// Window text as bytes.
std::string WindowText(HWND window);

}  // namespace ui::win32
