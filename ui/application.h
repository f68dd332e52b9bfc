#pragma once
// The application object of our forms layer: its title, the message loop, the boxes that
// speak to the author, help, and the few shell services the wizard uses. Each is a thin call
// into the system; the headless backend records them instead.

#include <cstdint>
#include <string>

namespace ui {

class Form;

// The help command that opens a help file's topics window (WinHelp's HELP_FINDER).
inline constexpr int kHelpFinder = 11;

class Application {
 public:
  virtual ~Application() = default;

  // The title names the program's taskbar entry and captions its message and error boxes.
  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& Title() const { return title_; }

  // Shows the main form (its OnShow runs first; an error there is shown and the form still
  // opens) and runs the message loop until the main form closes.
  virtual void Run(Form& mainForm) = 0;
  // Handles every message waiting in the queue, then returns.
  virtual void ProcessMessages() = 0;

  // A modal box with the text, one OK button and no icon, captioned with the title.
  virtual void ShowMessage(const std::string& text) = 0;
  // The standard error box: ErrorBoxText(message) (ui/error_box.h), an error icon, one OK
  // button, captioned with the title.
  virtual void ShowError(const std::string& message) = 0;
  // A modal box with the text, a warning icon and the buttons Yes and No, No the default,
  // captioned with the title. True when the author chose Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  // The default system beep.
  virtual void DefaultBeep() = 0;

  void SetHelpFile(const std::string& path) { helpFile_ = path; }
  const std::string& HelpFile() const { return helpFile_; }
  // Sends a command to the help viewer for the help file, owned by the main form. Whether the
  // file exists is the viewer's business.
  virtual void HelpCommand(int command, std::uintptr_t data) = 0;

  // Asks the shell to open the address or document with the verb "open", owned by the main
  // form, shown normally; whether that worked is not reported.
  virtual void ShellOpen(const std::string& address) = 0;
  // Starts the program at the path (the whole path names it, blanks included), with no
  // arguments and its window shown normally, without waiting for it. Raises
  // platform::Exception with the system's reason when the system refuses to start it.
  virtual void StartProgram(const std::string& path) = 0;

 private:
  std::string title_;
  std::string helpFile_;
};

}  // namespace ui
