#pragma once
// The Win32 application object: the message loop (with the dialog manager's keyboard
// handling for the main form), the message and error boxes, help and the shell services.
// Internal to ui/win32.

#include <windows.h>

#include <string>

#include "ui/application.h"

namespace ui::win32 {

class Win32Application : public Application {
 public:
  void Run(Form& mainForm) override;
  void ProcessMessages() override;
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& message) override;
  bool AskYesNo(const std::string& text) override;
  void DefaultBeep() override;
  void HelpCommand(int command, std::uintptr_t data) override;
  void ShellOpen(const std::string& address) override;
  void StartProgram(const std::string& path) override;

  // The first form created becomes the main form: it owns the boxes and dialogs and takes the
  // dialog manager's keys, even before Run.
  void FormCreated(Form& form);
  void FormDestroyed(const Form& form);
  // A form has closed: when it is the main form, the message loop ends.
  void FormClosed(const Form& form);
  // The window that owns boxes and dialogs: the main form's, once there is one.
  HWND DialogOwner() const;

 private:
  void Handle(MSG& message);

  Form* mainForm_ = nullptr;
  bool terminated_ = false;
};

}  // namespace ui::win32
