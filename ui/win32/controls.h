#pragma once
// The Win32 controls: each a few calls around the messages of a standard control. Internal to
// ui/win32; the toolkit creates them.

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/toolkit.h"
#include "ui/win32/window.h"

namespace ui::win32 {

// Sets a window's text as the program, not the author: while it runs, the control's change
// notification does not reach the change handler.
class SystemWrite {
 public:
  explicit SystemWrite(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~SystemWrite() { flag_ = previous_; }
  SystemWrite(const SystemWrite&) = delete;
  SystemWrite& operator=(const SystemWrite&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

class Win32Form : public Win32Control<Form> {
 public:
  Win32Form(std::unique_ptr<FormContext> context, const FormSpec& spec);
  ~Win32Form() override;

  void SetVisible(bool visible) override;
  void SetCaption(const std::string& caption) override { SetWindowTextA(window_, caption.c_str()); }
  std::string Caption() const override { return WindowText(window_); }
  bool Close() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  std::unique_ptr<FormContext> ownedContext_;
};

class Win32Panel : public Win32Control<Panel> {
 public:
  Win32Panel(FormContext& context, HWND parent, const ControlSpec& spec, Bevel bevel);
};

class Win32PageControl : public Win32Control<PageControl> {
 public:
  Win32PageControl(FormContext& context, HWND parent, const ControlSpec& spec);
  Container& AddPage(const std::string& name) override;
  void SetActivePageIndex(int index) override;
};

class Win32Button : public Win32Control<Button> {
 public:
  Win32Button(FormContext& context, HWND parent, const ControlSpec& spec, const std::string& caption,
              const ButtonOptions& options);
  ~Win32Button() override;
  void SetCaption(const std::string& caption) override { SetWindowTextA(window_, caption.c_str()); }
  std::string Caption() const override { return WindowText(window_); }
  void OnCommand(WORD code) override;

 private:
  IconHandle glyph_;
};

class Win32Label : public Win32Control<Label> {
 public:
  Win32Label(FormContext& context, HWND parent, const ControlSpec& spec, const std::string& text,
             const LabelOptions& options);
  void SetText(const std::string& text) override;
  std::string Text() const override { return WindowText(window_); }
  HBRUSH OnColor(HDC dc) override;

 private:
  LabelOptions options_;
};

class Win32Rule : public Win32Control<Rule> {
 public:
  Win32Rule(FormContext& context, HWND parent, const ControlSpec& spec);
};

// The text of an edit box or of a combo box's edit part, with the author's side of it: what
// the program writes fires no change handler, and of the author's edits only those that really
// change the text do.
template <typename Base>
class Win32TextControl : public Win32Control<Base> {
 public:
  Win32TextControl(FormContext& context, const ControlSpec& spec, int maxLength)
      : Win32Control<Base>(context, spec), maxLength_(maxLength) {}
  // Rewriting the text already there changes nothing: it would move the caret (an edit box) or
  // select the whole text (a combo box) of a box the author is typing in.
  void SetText(const std::string& text) override {
    if (text == Text()) return;
    WriteText(text);
    // The author may be typing here: the caret goes to the end, not back to the start.
    if (HWND edit = EditWindow(); edit != nullptr && GetFocus() == edit) {
      const auto end = static_cast<WPARAM>(text.size());
      SendMessageA(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
    }
  }
  std::string Text() const override { return WindowText(this->window_); }
  int MaxLength() const override { return maxLength_; }

 protected:
  // The window that takes the author's keystrokes, or null when the system does not tell.
  virtual HWND EditWindow() const = 0;
  // Puts `text` in the box as the program: no change handler runs.
  void WriteText(const std::string& text) {
    SystemWrite write(systemWrite_);
    SetWindowTextA(this->window_, text.c_str());
    lastText_ = text;
  }
  // The box says that the author changed its text. Some systems say so for a keystroke refused
  // at the typing limit, or for a paste of the text already there: the handler runs only when
  // the text differs from what it last saw.
  void AuthorChanged() {
    if (systemWrite_) return;
    std::string text = Text();
    if (text == lastText_) return;
    lastText_ = std::move(text);
    Dispatch(this->context_.App(), this->OnChange);
  }
  bool SystemWriting() const { return systemWrite_; }

 private:
  int maxLength_;
  bool systemWrite_ = false;
  std::string lastText_;  // the text when the handler last saw it, or the program set it
};

class Win32Edit : public Win32TextControl<Edit> {
 public:
  Win32Edit(FormContext& context, HWND parent, const ControlSpec& spec, int maxLength);
  void OnCommand(WORD code) override;

 private:
  HWND EditWindow() const override { return window_; }
};

class Win32Memo : public Win32Control<Memo> {
 public:
  Win32Memo(FormContext& context, HWND parent, const ControlSpec& spec);
  void SetText(const std::string& text) override;
  std::string Text() const override { return WindowText(window_); }
};

class Win32ComboBox : public Win32TextControl<ComboBox> {
 public:
  Win32ComboBox(FormContext& context, HWND parent, const ControlSpec& spec, int maxLength);
  void ClearItems() override;
  void AddItem(const std::string& item) override;
  std::vector<std::string> Items() const override;
  void OnCommand(WORD code) override;
  void OnPosted() override;

 private:
  HWND EditWindow() const override;
  std::string Item(int index) const;
  // The width of `text` in the box's font, in pixels.
  int TextWidth(const std::string& text) const;
  // Opens the list wide enough for its widest entry, within the screen, and lets it scroll
  // sideways to entries wider than that.
  void FitDropDown();

  int widestItem_ = 0;  // the widest entry's text, in pixels

  std::optional<std::string> textAfterPick_;  // what a pick's handler left in the box
};

class Win32CheckBox : public Win32Control<CheckBox> {
 public:
  Win32CheckBox(FormContext& context, HWND parent, const ControlSpec& spec, const std::string& caption, bool checked);
  void SetChecked(bool checked) override;
  bool Checked() const override;
};

class Win32ProgressBar : public Win32Control<ProgressBar> {
 public:
  Win32ProgressBar(FormContext& context, HWND parent, const ControlSpec& spec);
  // Shows the new position at once, also under Common Controls 6.
  void SetPosition(int position) override;
  int Position() const override;

 private:
  static constexpr int kMaximum = 100;  // the range is 0 to 100
};

class Win32Image : public Win32Control<Image> {
 public:
  Win32Image(FormContext& context, HWND parent, const ControlSpec& spec, const ImageOptions& options);
  ~Win32Image() override;
  void OnCommand(WORD code) override;
  bool HasHandCursor() const override { return options_.handCursor; }

 private:
  ImageOptions options_;
  BitmapHandle bitmap_;
};

class Win32ListView : public Win32Control<ListView> {
 public:
  Win32ListView(FormContext& context, HWND parent, const ControlSpec& spec, const std::vector<ListColumn>& columns);
  ~Win32ListView() override;
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  ListRow Row(int index) const override { return rows_.at(CheckedRow(index)); }
  void AddRow(const ListRow& row) override;
  void AddRows(const std::vector<ListRow>& rows) override;
  void DeleteRow(int index) override;
  void ClearRows() override;
  bool IsSelected(int index) const override;
  bool OnNotify(const NMHDR& header, LRESULT& result) override;

 private:
  std::size_t CheckedRow(int index) const;
  // The list view's own window procedure, subclassed for WM_DROPFILES.
  static LRESULT CALLBACK DropSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
  void ReceiveDrop(HDROP drop);

  int shownColumns_;
  // The rows as the program gave them, texts beyond the shown columns included: the list
  // cannot be edited in place, so this stays the rows' true content.
  std::vector<ListRow> rows_;
};

}  // namespace ui::win32
