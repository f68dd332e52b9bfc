#pragma once
// The headless backend of our forms layer: every control is plain state in memory, so the
// wizard runs in tests on every platform without a screen.
//
// What the program shows or asks of the system (message boxes, error boxes, beeps, help,
// shell opens, started programs) is recorded in the application's log. File dialogs are
// answered from a script that the test sets up beforehand. The author is played by the free
// functions at the end (Click, TypeText, Pick, ...): they reach a control only when the author
// could (it and its parents visible and enabled) and fire its handlers through the dispatcher,
// exactly as the Win32 backend does; the program's own writes (SetText and the like) fire
// nothing.

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit.h"

namespace ui::headless {

// One thing that the program showed or asked of the system, in order.
struct LogEntry {
  enum class Kind { Message, Error, Question, Beep, Help, ShellOpen, StartProgram };
  Kind kind;
  std::string text{};  // the box's text, the help file, the address or the program path
  int helpCommand = 0;

  bool operator==(const LogEntry&) const = default;
};

class HeadlessApplication : public Application {
 public:
  // Shows the main form (OnShow first) and returns at once: the test then plays the author.
  void Run(Form& mainForm) override;
  // Runs onProcessMessages, if set: the place where a test acts while the program waits.
  void ProcessMessages() override;
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& message) override;
  // Records the question and answers it from the script (AnswerQuestion); a question with no
  // answer queued raises std::logic_error.
  bool AskYesNo(const std::string& text) override;
  void DefaultBeep() override;
  void HelpCommand(int command, std::uintptr_t data) override;
  void ShellOpen(const std::string& address) override;
  void StartProgram(const std::string& path) override;

  // Everything recorded, in order, and filtered views of it.
  const std::vector<LogEntry>& Log() const { return log_; }
  std::vector<std::string> Messages() const { return TextsOf(LogEntry::Kind::Message); }
  // The error boxes' texts, full stop rule applied.
  std::vector<std::string> Errors() const { return TextsOf(LogEntry::Kind::Error); }
  std::vector<std::string> StartedPrograms() const { return TextsOf(LogEntry::Kind::StartProgram); }
  std::vector<std::string> Questions() const { return TextsOf(LogEntry::Kind::Question); }
  void ClearLog() { log_.clear(); }

  // Queues the author's answer to the next question: true for Yes.
  void AnswerQuestion(bool yes) { answers_.push_back(yes); }

  // When not empty, StartProgram records the start, then raises platform::Exception with this
  // text, as the system's refusal to start the program.
  std::string startRefusal;

  // Called by ProcessMessages.
  std::function<void()> onProcessMessages;
  // Called while a message, error or question box is up (after it was logged), to look at the program's
  // state at that moment.
  std::function<void()> whileBoxShown;

 private:
  void Record(LogEntry entry);
  std::vector<std::string> TextsOf(LogEntry::Kind kind) const;

  std::vector<LogEntry> log_{};
  std::deque<bool> answers_{};
};

// How the author answers the next file dialog: OK with these paths, or Cancel.
struct DialogAnswer {
  bool ok = false;
  std::vector<std::string> files{};

  static DialogAnswer Cancel() { return {}; }
  static DialogAnswer Choose(std::vector<std::string> files) { return {true, std::move(files)}; }
};

class HeadlessToolkit : public Toolkit {
 public:
  HeadlessApplication& App() override { return app_; }

  std::unique_ptr<Form> CreateForm(const FormSpec& spec) override;
  Panel& CreatePanel(Container& parent, const ControlSpec& spec, Bevel bevel) override;
  PageControl& CreatePageControl(Container& parent, const ControlSpec& spec) override;
  Button& CreateButton(Container& parent, const ControlSpec& spec, const std::string& caption,
                       const ButtonOptions& options) override;
  Label& CreateLabel(Container& parent, const ControlSpec& spec, const std::string& text,
                     const LabelOptions& options) override;
  Rule& CreateRule(Container& parent, const ControlSpec& spec) override;
  Edit& CreateEdit(Container& parent, const ControlSpec& spec, int maxLength) override;
  Memo& CreateMemo(Container& parent, const ControlSpec& spec) override;
  ComboBox& CreateComboBox(Container& parent, const ControlSpec& spec, int maxLength) override;
  CheckBox& CreateCheckBox(Container& parent, const ControlSpec& spec, const std::string& caption,
                           bool checked) override;
  ProgressBar& CreateProgressBar(Container& parent, const ControlSpec& spec) override;
  Image& CreateImage(Container& parent, const ControlSpec& spec, const ImageOptions& options) override;
  ListView& CreateListView(Container& parent, const ControlSpec& spec, const std::vector<ListColumn>& columns) override;
  std::unique_ptr<FileDialog> CreateOpenDialog() override;
  std::unique_ptr<FileDialog> CreateSaveDialog() override;

  // Queues the answer for the next dialog that the program shows. A dialog shown with no
  // answer queued raises std::logic_error, which the dispatcher turns into an error box.
  void AnswerDialog(DialogAnswer answer) { answers_.push_back(std::move(answer)); }
  // The settings of every dialog shown, in order, as they were when it was shown.
  const std::vector<FileDialogSettings>& ShownDialogs() const { return shownDialogs_; }

 private:
  class Dialog;
  friend class Dialog;

  HeadlessApplication app_;
  std::deque<DialogAnswer> answers_;
  std::vector<FileDialogSettings> shownDialogs_{};
};

// What a backend knows of a control beyond its interface, for tests.
const ButtonOptions& OptionsOf(const Button& button);
const ImageOptions& OptionsOf(const Image& image);
Bevel BevelOf(const Panel& panel);
const std::vector<ListColumn>& ColumnsOf(const ListView& listView);
const FormSpec& SpecOf(const Form& form);

// Whether the author can reach the control: it and all its parents visible and enabled.
bool CanReach(const Control& control);
// The controls that Tab visits from the start of the container, in order: the reachable ones
// marked as tab stops, parents' children before later siblings.
std::vector<const Control*> TabOrder(const Container& container);

// The author's actions. Each returns false, and does nothing, when the author cannot reach the
// control.
bool Click(Button& button);
bool Click(Image& image);
bool Toggle(CheckBox& checkBox);
// Types the characters one by one at the end of the text, each keystroke a change; keystrokes
// beyond the typing limit are refused and change nothing.
bool TypeText(Edit& edit, const std::string& characters);
bool TypeText(ComboBox& comboBox, const std::string& characters);
bool TypeText(Memo& memo, const std::string& characters);
// Replaces the whole text by pasting over it: one change, cut at the typing limit; none when the
// text pasted is the text already there.
bool PasteOver(Edit& edit, const std::string& text);
bool PasteOver(ComboBox& comboBox, const std::string& text);
bool PasteOver(Memo& memo, const std::string& text);
// Deletes the last character: one change, none when the text is already empty.
bool Backspace(ComboBox& comboBox);
// Picks the entry at index from the drop-down list: the text becomes the entry, one change, even
// when the text already read the same.
bool Pick(ComboBox& comboBox, int index);
// Makes exactly these rows selected.
bool Select(ListView& listView, std::initializer_list<int> rows);
// Presses Delete in the list.
bool PressDelete(ListView& listView);
// Drops files and folders from the shell on the list: OnDropFiles with the paths, through the
// dispatcher.
bool DropFiles(ListView& listView, const std::vector<std::string>& paths);

}  // namespace ui::headless
