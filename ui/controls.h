#pragma once
// The controls of our small forms layer. A backend (ui/win32: real Win32 controls;
// ui/headless: plain state in memory) implements them; the wizard is written against these
// interfaces only.
//
// Every control is created by a ui::Toolkit inside a Container, which owns it: the caller
// keeps a plain pointer, valid as long as the container lives. Geometry is given in pixels at
// 96 dots per inch, relative to the parent's client area; a backend scales it to the screen.
//
// Change handlers (OnChange) fire only for the author's own edits (typing, paste, deletion,
// picking from a list), never for text that the program sets with SetText. An edit that leaves
// the text as it was (pasting the text already there) fires nothing; picking an entry always
// fires. Click handlers
// fire for the author's clicks. Handlers run through the backend's dispatcher, which shows
// any exception in the application's error box (ui/error_box.h): none leaves the dispatcher.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

using Event = std::function<void()>;

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const Bounds&) const = default;
};

// What every control is created with.
struct ControlSpec {
  std::string name{};  // the control's role, e.g. "NextButton": for tests and diagnostics
  int id = 0;          // the Win32 control identifier; 0 for none
  Bounds bounds{};
  std::string hint{};    // the tool tip shown while the mouse rests on the control; empty for none
  bool tabStop = false;  // part of the keyboard order (creation order within the parent)
  bool bold = false;     // the form's font in bold
};

class Control {
 public:
  explicit Control(ControlSpec spec) : spec_(std::move(spec)) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const ControlSpec& Spec() const { return spec_; }
  const std::string& Name() const { return spec_.name; }

  virtual void SetVisible(bool visible) = 0;
  // Whether the control itself is marked visible (its parents may still hide it).
  virtual bool Visible() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;

 private:
  ControlSpec spec_;
};

// A control that holds others and owns them. Children are destroyed before their parent, the
// last created first.
class Container : public Control {
 public:
  using Control::Control;
  ~Container() override { DestroyChildren(); }

  const std::vector<std::unique_ptr<Control>>& Children() const { return children_; }

  // Takes ownership of a new child; returns it. For toolkits.
  template <typename T>
  T& Adopt(std::unique_ptr<T> child) {
    T& adopted = *child;
    children_.push_back(std::move(child));
    return adopted;
  }

 protected:
  // For a backend whose own window must outlive its children's: call it first thing in the
  // destructor.
  void DestroyChildren() {
    while (!children_.empty()) children_.pop_back();
  }

 private:
  std::vector<std::unique_ptr<Control>> children_{};
};

// A plain area; with a lowered bevel it draws a sunken frame.
class Panel : public Container {
 public:
  using Container::Container;
};

// Pages one on top of the other, without tabs: the active page changes only when the program
// says so. Its children are its pages, in order.
class PageControl : public Container {
 public:
  using Container::Container;
  // Adds a page filling the control; the first page added is the active one.
  virtual Container& AddPage(const std::string& name) = 0;
  int PageCount() const { return static_cast<int>(Children().size()); }
  // The page shown, or -1 before there is any.
  int ActivePageIndex() const {
    for (int index = 0; index < PageCount(); ++index) {
      if (Children()[static_cast<std::size_t>(index)]->Visible()) return index;
    }
    return -1;
  }
  // Shows the page at index and hides the others.
  virtual void SetActivePageIndex(int index) = 0;
};

class Button : public Control {
 public:
  using Control::Control;
  Event OnClick;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string Caption() const = 0;
};

// A text the author cannot edit. SetText repaints the label at once.
class Label : public Control {
 public:
  using Control::Control;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
};

// An etched horizontal line.
class Rule : public Control {
 public:
  using Control::Control;
};

// A one-line edit box. MaxLength bounds what the author can type (0: no limit), never what
// SetText puts in. SetText with the text already there changes nothing, not even the caret.
class Edit : public Control {
 public:
  using Control::Control;
  Event OnChange;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
  virtual int MaxLength() const = 0;
};

// A multi-line edit box with a vertical scroll bar; Enter starts a new line. SetText raises
// platform::Exception "Text exceeds memo capacity" when the control cannot take the text.
class Memo : public Control {
 public:
  using Control::Control;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
};

// An editable drop-down list: a free text plus a list of entries to pick from. Picking an entry
// sets the text to it and fires OnChange, as typing does. SetText with the text already there
// changes nothing, not even the caret.
class ComboBox : public Control {
 public:
  using Control::Control;
  Event OnChange;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
  virtual int MaxLength() const = 0;

  virtual void ClearItems() = 0;
  virtual void AddItem(const std::string& item) = 0;
  virtual std::vector<std::string> Items() const = 0;
};

class CheckBox : public Control {
 public:
  using Control::Control;
  virtual void SetChecked(bool checked) = 0;
  virtual bool Checked() const = 0;
};

// A bar with the range 0 to 100. SetPosition repaints it at once.
class ProgressBar : public Control {
 public:
  using Control::Control;
  virtual void SetPosition(int position) = 0;
  virtual int Position() const = 0;
};

// A picture from the program's resources.
class Image : public Control {
 public:
  using Control::Control;
  Event OnClick;
};

struct ListColumn {
  std::string caption{};
  int width = 0;  // pixels at 96 DPI; kFill for the last column: the rest of the width
  static constexpr int kFill = -1;
};

// One row of a list view: its caption (first column) and its sub-items (the further columns,
// and beyond them texts that no column shows).
struct ListRow {
  std::string caption{};
  std::vector<std::string> subItems{};

  bool operator==(const ListRow&) const = default;
};

// A list in report view: rows in the order added (never sorted), several may be selected, a
// click selects the whole row. Files and folders dragged from the shell onto the list fire
// OnDropFiles with their full paths, in the drop's order.
class ListView : public Control {
 public:
  using Control::Control;
  // The author pressed Delete while the list had the keyboard focus.
  Event OnDeleteKey;
  std::function<void(const std::vector<std::string>& paths)> OnDropFiles;
  virtual int RowCount() const = 0;
  virtual ListRow Row(int index) const = 0;
  virtual void AddRow(const ListRow& row) = 0;
  // Appends the rows in one go: the list is drawn again once, after the last.
  virtual void AddRows(const std::vector<ListRow>& rows) = 0;
  virtual void DeleteRow(int index) = 0;
  virtual void ClearRows() = 0;
  virtual bool IsSelected(int index) const = 0;
};

}  // namespace ui
