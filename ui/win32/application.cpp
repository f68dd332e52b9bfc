#include "ui/win32/application.h"

#include "platform/system.h"
#include "ui/error_box.h"
#include "ui/form.h"
#include "ui/win32/message_box.h"
#include "ui/win32/window.h"

namespace ui::win32 {

HWND Win32Application::DialogOwner() const {
  return mainForm_ != nullptr ? Win32WindowOfControl(*mainForm_).Handle() : nullptr;
}

void Win32Application::Run(Form& mainForm) {
  mainForm_ = &mainForm;
  terminated_ = false;
  Dispatch(*this, mainForm.OnShow);
  mainForm.SetVisible(true);
  SetForegroundWindow(DialogOwner());
  MSG message;
  while (!terminated_ && GetMessageA(&message, nullptr, 0, 0) > 0) Handle(message);
}

void Win32Application::ProcessMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The loop in Run sees the flag once the handler that called us returns.
      terminated_ = true;
      return;
    }
    Handle(message);
  }
}

void Win32Application::Handle(MSG& message) {
  // Tab, Enter, Escape and the arrow keys move between the main form's controls as in a dialog.
  HWND owner = DialogOwner();
  if (owner != nullptr && IsDialogMessageA(owner, &message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void Win32Application::FormCreated(Form& form) {
  if (mainForm_ == nullptr) mainForm_ = &form;
}

void Win32Application::FormDestroyed(const Form& form) {
  if (&form == mainForm_) mainForm_ = nullptr;
}

void Win32Application::FormClosed(const Form& form) {
  if (&form == mainForm_) PostQuitMessage(0);
}

void Win32Application::ShowMessage(const std::string& text) { ShowMessageBox(DialogOwner(), Title(), text); }

void Win32Application::ShowError(const std::string& message) {
  MessageBoxA(DialogOwner(), ErrorBoxText(message).c_str(), Title().c_str(), MB_OK | MB_ICONERROR);
}

bool Win32Application::AskYesNo(const std::string& text) {
  // MB_DEFBUTTON2: Enter chooses No. A box that cannot be shown (0) counts as No.
  return MessageBoxA(DialogOwner(), text.c_str(), Title().c_str(), MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING) == IDYES;
}

void Win32Application::DefaultBeep() { platform::PlayDefaultBeep(); }

void Win32Application::HelpCommand(int command, std::uintptr_t data) {
  platform::RunHelpCommand(DialogOwner(), HelpFile(), command, data);
}

void Win32Application::ShellOpen(const std::string& address) { platform::OpenWithShell(DialogOwner(), address); }

void Win32Application::StartProgram(const std::string& path) { platform::StartProgram(path); }

}  // namespace ui::win32
