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

class Win32Form : public Widget<Form> {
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

class Win32Panel : public Widget<Panel> {
 public:
  Win32Panel(FormContext& context, HWND parent, const ControlSpec& spec, Bevel bevel);
};

class Win32PageControl : public Widget<PageControl> {
 public:
  Win32PageControl(FormContext& context, HWND parent, const ControlSpec& spec);
  Container& AddPage(const std::string& name) override;
  void SetActivePageIndex(int index) override;
};

class Win32Button : public Widget<Button> {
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

class Win32Label : public Widget<Label> {
 public:
  Win32Label(FormContext& context, HWND parent, const ControlSpec& spec, const std::string& text,
             const LabelOptions& options);
  void SetText(const std::string& text) override;
  std::string Text() const override { return WindowText(window_); }
  HBRUSH OnColor(HDC dc) override;

 private:
  LabelOptions options_;
};

class Win32Rule : public Widget<Rule> {
 public:
  Win32Rule(FormContext& context, HWND parent, const ControlSpec& spec);
};

class Win32Edit : public Widget<Edit> {
 public:
  Win32Edit(FormContext& context, HWND parent, const ControlSpec& spec, int maxLength);
  void SetText(const std::string& text) override;
  std::string Text() const override { return WindowText(window_); }
  int MaxLength() const override { return maxLength_; }
  void OnCommand(WORD code) override;

 private:
  int maxLength_;
  bool systemWrite_ = false;
  std::string lastText_;  // the text when the handler last saw it, or the program set it
};

class Win32Memo : public Widget<Memo> {
 public:
  Win32Memo(FormContext& context, HWND parent, const ControlSpec& spec);
  void SetText(const std::string& text) override;
  std::string Text() const override { return WindowText(window_); }
};

class Win32ComboBox : public Widget<ComboBox> {
 public:
  Win32ComboBox(FormContext& context, HWND parent, const ControlSpec& spec, int maxLength);
  void SetText(const std::string& text) override;
  std::string Text() const override { return WindowText(window_); }
  int MaxLength() const override { return maxLength_; }
  void ClearItems() override;
  void AddItem(const std::string& item) override;
  std::vector<std::string> Items() const override;
  void OnCommand(WORD code) override;
  void OnPosted() override;

 private:
  std::string Item(int index) const;

  int maxLength_;
  bool systemWrite_ = false;
  std::string lastText_;                      // the text when the handler last saw it, or the program set it
  std::optional<std::string> textAfterPick_;  // what a pick's handler left in the box
};

class Win32CheckBox : public Widget<CheckBox> {
 public:
  Win32CheckBox(FormContext& context, HWND parent, const ControlSpec& spec, const std::string& caption, bool checked);
  void SetChecked(bool checked) override;
  bool Checked() const override;
};

class Win32ProgressBar : public Widget<ProgressBar> {
 public:
  Win32ProgressBar(FormContext& context, HWND parent, const ControlSpec& spec);
  // Shows the new position at once, also under Common Controls 6.
  void SetPosition(int position) override;
  int Position() const override;

 private:
  static constexpr int kMaximum = 100;  // the range is 0 to 100
};

class Win32Image : public Widget<Image> {
 public:
  Win32Image(FormContext& context, HWND parent, const ControlSpec& spec, const ImageOptions& options);
  ~Win32Image() override;
  void OnCommand(WORD code) override;
  bool HasHandCursor() const override { return options_.handCursor; }

 private:
  ImageOptions options_;
  BitmapHandle bitmap_;
};

class Win32ListView : public Widget<ListView> {
 public:
  Win32ListView(FormContext& context, HWND parent, const ControlSpec& spec, const std::vector<ListColumn>& columns);
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  ListRow Row(int index) const override { return rows_.at(CheckedRow(index)); }
  void AddRow(const ListRow& row) override;
  void DeleteRow(int index) override;
  void ClearRows() override;
  bool IsSelected(int index) const override;

 private:
  std::size_t CheckedRow(int index) const;

  int shownColumns_;
  // The rows as the program gave them, texts beyond the shown columns included: the list
  // cannot be edited in place, so this stays the rows' true content.
  std::vector<ListRow> rows_;
};

}  // namespace ui::win32
