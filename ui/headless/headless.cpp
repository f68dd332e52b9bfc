#include "ui/headless/headless.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/errors.h"
#include "ui/error_box.h"

namespace ui::headless {

namespace {

// The state every headless control shares: where it sits and whether it is shown and usable.
class HeadlessState {
 public:
  HeadlessState(HeadlessApplication& app, const Control* parent) : app_(app), parent_(parent) {}
  virtual ~HeadlessState() = default;

  HeadlessApplication& App() const { return app_; }
  const Control* Parent() const { return parent_; }

 protected:
  HeadlessApplication& app_;
  const Control* parent_;
  bool visible_ = true;
  bool enabled_ = true;
};

template <typename Base>
class HeadlessControl : public Base, public HeadlessState {
 public:
  template <typename... BaseArgs>
  HeadlessControl(HeadlessApplication& app, const Control* parent, BaseArgs&&... baseArgs)
      : Base(std::forward<BaseArgs>(baseArgs)...), HeadlessState(app, parent) {}

  void SetVisible(bool visible) override { visible_ = visible; }
  bool Visible() const override { return visible_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Enabled() const override { return enabled_; }
};

class HeadlessForm : public HeadlessControl<Form> {
 public:
  HeadlessForm(HeadlessApplication& app, const FormSpec& spec)
      : HeadlessControl<Form>(app, nullptr, spec), spec_(spec), caption_(spec.caption) {
    visible_ = false;  // until shown
  }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  std::string Caption() const override { return caption_; }
  bool Close() override {
    if (!Dispatch(app_, OnClose)) return false;
    visible_ = false;
    return true;
  }
  const FormSpec& FullSpec() const { return spec_; }

 private:
  FormSpec spec_;
  std::string caption_;
};

class HeadlessPanel : public HeadlessControl<Panel> {
 public:
  HeadlessPanel(HeadlessApplication& app, const Control* parent, ControlSpec spec, Bevel bevel)
      : HeadlessControl<Panel>(app, parent, std::move(spec)), bevel_(bevel) {}
  Bevel BevelKind() const { return bevel_; }

 private:
  Bevel bevel_;
};

class HeadlessPageControl : public HeadlessControl<PageControl> {
 public:
  using HeadlessControl<PageControl>::HeadlessControl;

  Container& AddPage(const std::string& name) override {
    const Bounds& outer = Spec().bounds;
    auto page = std::make_unique<HeadlessPanel>(
        app_, this, ControlSpec{.name = name, .bounds = {0, 0, outer.width, outer.height}}, Bevel::None);
    page->SetVisible(PageCount() == 0);
    return Adopt(std::move(page));
  }
  void SetActivePageIndex(int index) override {
    if (index < 0 || index >= PageCount()) throw std::out_of_range("no such page");
    for (int page = 0; page < PageCount(); ++page) {
      Children()[static_cast<std::size_t>(page)]->SetVisible(page == index);
    }
  }
};

class HeadlessButton : public HeadlessControl<Button> {
 public:
  HeadlessButton(HeadlessApplication& app, const Control* parent, ControlSpec spec, std::string caption,
                 ButtonOptions options)
      : HeadlessControl<Button>(app, parent, std::move(spec)),
        caption_(std::move(caption)),
        options_(std::move(options)) {}
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  std::string Caption() const override { return caption_; }
  const ButtonOptions& Options() const { return options_; }

 private:
  std::string caption_;
  ButtonOptions options_;
};

class HeadlessLabel : public HeadlessControl<Label> {
 public:
  HeadlessLabel(HeadlessApplication& app, const Control* parent, ControlSpec spec, std::string text)
      : HeadlessControl<Label>(app, parent, std::move(spec)), text_(std::move(text)) {}
  void SetText(const std::string& text) override { text_ = text; }
  std::string Text() const override { return text_; }

 private:
  std::string text_;
};

class HeadlessRule : public HeadlessControl<Rule> {
 public:
  using HeadlessControl<Rule>::HeadlessControl;
};

// The text of an edit or a combo box, with the author's side of it.
template <typename Base>
class HeadlessTextControl : public HeadlessControl<Base> {
 public:
  HeadlessTextControl(HeadlessApplication& app, const Control* parent, ControlSpec spec, int maxLength)
      : HeadlessControl<Base>(app, parent, std::move(spec)), maxLength_(maxLength) {}
  void SetText(const std::string& text) override { text_ = text; }
  std::string Text() const override { return text_; }
  int MaxLength() const override { return maxLength_; }

  // An edit by the author (typing, pasting, deleting): the new text, then the change handler,
  // which runs only when the text really changed, as the system's edit boxes notify.
  void AuthorEdit(std::string text) {
    if (text == text_) return;
    AuthorPick(std::move(text));
  }
  // A pick from the list: the entry, then the change handler, even when the text read the
  // same before.
  void AuthorPick(std::string text) {
    text_ = std::move(text);
    Dispatch(this->app_, this->OnChange);
  }
  bool RoomFor(std::size_t extra) const {
    return maxLength_ == 0 || text_.size() + extra <= static_cast<std::size_t>(maxLength_);
  }
  std::string CutToLimit(const std::string& text) const {
    return maxLength_ == 0 ? text : text.substr(0, static_cast<std::size_t>(maxLength_));
  }

 protected:
  std::string text_;
  int maxLength_;
};

class HeadlessEdit : public HeadlessTextControl<Edit> {
 public:
  using HeadlessTextControl<Edit>::HeadlessTextControl;
};

class HeadlessComboBox : public HeadlessTextControl<ComboBox> {
 public:
  using HeadlessTextControl<ComboBox>::HeadlessTextControl;
  void ClearItems() override { items_.clear(); }
  void AddItem(const std::string& item) override { items_.push_back(item); }
  std::vector<std::string> Items() const override { return items_; }

 private:
  std::vector<std::string> items_;
};

class HeadlessMemo : public HeadlessControl<Memo> {
 public:
  using HeadlessControl<Memo>::HeadlessControl;
  void SetText(const std::string& text) override { text_ = text; }
  std::string Text() const override { return text_; }

 private:
  std::string text_;
};

class HeadlessCheckBox : public HeadlessControl<CheckBox> {
 public:
  HeadlessCheckBox(HeadlessApplication& app, const Control* parent, ControlSpec spec, bool checked)
      : HeadlessControl<CheckBox>(app, parent, std::move(spec)), checked_(checked) {}
  void SetChecked(bool checked) override { checked_ = checked; }
  bool Checked() const override { return checked_; }

 private:
  bool checked_;
};

class HeadlessProgressBar : public HeadlessControl<ProgressBar> {
 public:
  using HeadlessControl<ProgressBar>::HeadlessControl;
  void SetPosition(int position) override { position_ = std::clamp(position, 0, 100); }
  int Position() const override { return position_; }

 private:
  int position_ = 0;
};

class HeadlessImage : public HeadlessControl<Image> {
 public:
  HeadlessImage(HeadlessApplication& app, const Control* parent, ControlSpec spec, ImageOptions options)
      : HeadlessControl<Image>(app, parent, std::move(spec)), options_(std::move(options)) {}
  const ImageOptions& Options() const { return options_; }

 private:
  ImageOptions options_;
};

class HeadlessListView : public HeadlessControl<ListView> {
 public:
  HeadlessListView(HeadlessApplication& app, const Control* parent, ControlSpec spec, std::vector<ListColumn> columns)
      : HeadlessControl<ListView>(app, parent, std::move(spec)), columns_(std::move(columns)) {}
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  ListRow Row(int index) const override { return rows_.at(Checked(index)); }
  void AddRow(const ListRow& row) override {
    rows_.push_back(row);
    selected_.push_back(false);
  }
  void AddRows(const std::vector<ListRow>& rows) override {
    for (const ListRow& row : rows) AddRow(row);
  }
  void DeleteRow(int index) override {
    const std::size_t at = Checked(index);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
    selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  void ClearRows() override {
    rows_.clear();
    selected_.clear();
  }
  bool IsSelected(int index) const override { return selected_.at(Checked(index)); }

  void SelectExactly(std::initializer_list<int> rows) {
    std::fill(selected_.begin(), selected_.end(), false);
    for (int row : rows) selected_.at(Checked(row)) = true;
  }
  const std::vector<ListColumn>& Columns() const { return columns_; }

 private:
  std::size_t Checked(int index) const {
    if (index < 0 || index >= RowCount()) throw std::out_of_range("no such row");
    return static_cast<std::size_t>(index);
  }

  std::vector<ListColumn> columns_;
  std::vector<ListRow> rows_;
  std::vector<bool> selected_;
};

template <typename Headless, typename Interface>
Headless& As(Interface& control) {
  auto* headless = dynamic_cast<Headless*>(&control);
  if (headless == nullptr) throw std::logic_error(control.Name() + " is not a headless control");
  return *headless;
}

template <typename Headless, typename Interface>
const Headless& As(const Interface& control) {
  return As<Headless>(const_cast<Interface&>(control));
}

bool HasExtension(const std::string& path) {
  const auto nameStart = path.find_last_of("\\/");
  const std::string name = nameStart == std::string::npos ? path : path.substr(nameStart + 1);
  return name.find('.') != std::string::npos;
}

}  // namespace

// ---- application ----

void HeadlessApplication::Run(Form& mainForm) {
  Dispatch(*this, mainForm.OnShow);
  mainForm.SetVisible(true);
}

void HeadlessApplication::ProcessMessages() {
  if (onProcessMessages) onProcessMessages();
}

void HeadlessApplication::Record(LogEntry entry) {
  const bool isBox = entry.kind == LogEntry::Kind::Message || entry.kind == LogEntry::Kind::Error ||
                     entry.kind == LogEntry::Kind::Question;
  log_.push_back(std::move(entry));
  if (isBox && whileBoxShown) whileBoxShown();
}

void HeadlessApplication::ShowMessage(const std::string& text) { Record({LogEntry::Kind::Message, text}); }

void HeadlessApplication::ShowError(const std::string& message) {
  Record({LogEntry::Kind::Error, ErrorBoxText(message)});
}

bool HeadlessApplication::AskYesNo(const std::string& text) {
  Record({LogEntry::Kind::Question, text});
  if (answers_.empty()) throw std::logic_error("no answer scripted for the question \"" + text + "\"");
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

void HeadlessApplication::DefaultBeep() { Record({LogEntry::Kind::Beep, ""}); }

void HeadlessApplication::HelpCommand(int command, std::uintptr_t data) {
  (void)data;
  Record({LogEntry::Kind::Help, HelpFile(), command});
}

void HeadlessApplication::ShellOpen(const std::string& address) { Record({LogEntry::Kind::ShellOpen, address}); }

void HeadlessApplication::StartProgram(const std::string& path) {
  Record({LogEntry::Kind::StartProgram, path});
  if (!startRefusal.empty()) throw platform::Exception(startRefusal);
}

std::vector<std::string> HeadlessApplication::TextsOf(LogEntry::Kind kind) const {
  std::vector<std::string> texts;
  for (const LogEntry& entry : log_) {
    if (entry.kind == kind) texts.push_back(entry.text);
  }
  return texts;
}

// ---- toolkit ----

class HeadlessToolkit::Dialog : public FileDialog {
 public:
  Dialog(HeadlessToolkit& toolkit, bool isSave) : toolkit_(toolkit), isSave_(isSave) {}

  bool Execute() override {
    toolkit_.shownDialogs_.push_back(settings);
    if (toolkit_.answers_.empty()) {
      throw std::logic_error("no answer scripted for the dialog \"" + settings.title + "\"");
    }
    DialogAnswer answer = std::move(toolkit_.answers_.front());
    toolkit_.answers_.pop_front();
    if (!answer.ok) return false;
    // What the system's save dialog does with a name typed without an extension.
    if (isSave_ && !settings.defaultExt.empty()) {
      for (std::string& file : answer.files) {
        if (!HasExtension(file)) file += "." + settings.defaultExt;
      }
    }
    files_ = std::move(answer.files);
    return true;
  }

 private:
  HeadlessToolkit& toolkit_;
  bool isSave_;
};

std::unique_ptr<Form> HeadlessToolkit::CreateForm(const FormSpec& spec) {
  return std::make_unique<HeadlessForm>(app_, spec);
}

Panel& HeadlessToolkit::CreatePanel(Container& parent, const ControlSpec& spec, Bevel bevel) {
  return parent.Adopt(std::make_unique<HeadlessPanel>(app_, &parent, spec, bevel));
}

PageControl& HeadlessToolkit::CreatePageControl(Container& parent, const ControlSpec& spec) {
  return parent.Adopt(std::make_unique<HeadlessPageControl>(app_, &parent, spec));
}

Button& HeadlessToolkit::CreateButton(Container& parent, const ControlSpec& spec, const std::string& caption,
                                      const ButtonOptions& options) {
  return parent.Adopt(std::make_unique<HeadlessButton>(app_, &parent, spec, caption, options));
}

// A label's look and a check box's caption are for the eye only: nothing here keeps them.
Label& HeadlessToolkit::CreateLabel(Container& parent, const ControlSpec& spec, const std::string& text,
                                    const LabelOptions& /*options*/) {
  return parent.Adopt(std::make_unique<HeadlessLabel>(app_, &parent, spec, text));
}

Rule& HeadlessToolkit::CreateRule(Container& parent, const ControlSpec& spec) {
  return parent.Adopt(std::make_unique<HeadlessRule>(app_, &parent, spec));
}

Edit& HeadlessToolkit::CreateEdit(Container& parent, const ControlSpec& spec, int maxLength) {
  return parent.Adopt(std::make_unique<HeadlessEdit>(app_, &parent, spec, maxLength));
}

Memo& HeadlessToolkit::CreateMemo(Container& parent, const ControlSpec& spec) {
  return parent.Adopt(std::make_unique<HeadlessMemo>(app_, &parent, spec));
}

ComboBox& HeadlessToolkit::CreateComboBox(Container& parent, const ControlSpec& spec, int maxLength) {
  return parent.Adopt(std::make_unique<HeadlessComboBox>(app_, &parent, spec, maxLength));
}

CheckBox& HeadlessToolkit::CreateCheckBox(Container& parent, const ControlSpec& spec, const std::string& /*caption*/,
                                          bool checked) {
  return parent.Adopt(std::make_unique<HeadlessCheckBox>(app_, &parent, spec, checked));
}

ProgressBar& HeadlessToolkit::CreateProgressBar(Container& parent, const ControlSpec& spec) {
  return parent.Adopt(std::make_unique<HeadlessProgressBar>(app_, &parent, spec));
}

Image& HeadlessToolkit::CreateImage(Container& parent, const ControlSpec& spec, const ImageOptions& options) {
  return parent.Adopt(std::make_unique<HeadlessImage>(app_, &parent, spec, options));
}

ListView& HeadlessToolkit::CreateListView(Container& parent, const ControlSpec& spec,
                                          const std::vector<ListColumn>& columns) {
  return parent.Adopt(std::make_unique<HeadlessListView>(app_, &parent, spec, columns));
}

std::unique_ptr<FileDialog> HeadlessToolkit::CreateOpenDialog() { return std::make_unique<Dialog>(*this, false); }

std::unique_ptr<FileDialog> HeadlessToolkit::CreateSaveDialog() { return std::make_unique<Dialog>(*this, true); }

// ---- what tests may look at ----

const ButtonOptions& OptionsOf(const Button& button) { return As<HeadlessButton>(button).Options(); }
const ImageOptions& OptionsOf(const Image& image) { return As<HeadlessImage>(image).Options(); }
Bevel BevelOf(const Panel& panel) { return As<HeadlessPanel>(panel).BevelKind(); }
const std::vector<ListColumn>& ColumnsOf(const ListView& listView) { return As<HeadlessListView>(listView).Columns(); }
const FormSpec& SpecOf(const Form& form) { return As<HeadlessForm>(form).FullSpec(); }

bool CanReach(const Control& control) {
  for (const Control* current = &control; current != nullptr;) {
    if (!current->Visible() || !current->Enabled()) return false;
    current = As<HeadlessState>(*current).Parent();
  }
  return true;
}

namespace {
void CollectTabStops(const Container& container, std::vector<const Control*>& order) {
  for (const auto& child : container.Children()) {
    if (!child->Visible() || !child->Enabled()) continue;
    if (child->Spec().tabStop) order.push_back(child.get());
    if (const auto* inner = dynamic_cast<const Container*>(child.get())) {
      CollectTabStops(*inner, order);
    }
  }
}
}  // namespace

std::vector<const Control*> TabOrder(const Container& container) {
  std::vector<const Control*> order;
  CollectTabStops(container, order);
  return order;
}

// ---- the author ----

bool Click(Button& button) {
  if (!CanReach(button)) return false;
  Dispatch(As<HeadlessState>(button).App(), button.OnClick);
  return true;
}

bool Click(Image& image) {
  if (!CanReach(image)) return false;
  Dispatch(As<HeadlessState>(image).App(), image.OnClick);
  return true;
}

bool Toggle(CheckBox& checkBox) {
  if (!CanReach(checkBox)) return false;
  checkBox.SetChecked(!checkBox.Checked());
  return true;
}

namespace {
template <typename Headless, typename Interface>
bool TypeInto(Interface& control, const std::string& characters) {
  if (!CanReach(control)) return false;
  auto& target = As<Headless>(control);
  for (char character : characters) {
    if (target.RoomFor(1)) target.AuthorEdit(target.Text() + character);
  }
  return true;
}

template <typename Headless, typename Interface>
bool PasteInto(Interface& control, const std::string& text) {
  if (!CanReach(control)) return false;
  auto& target = As<Headless>(control);
  target.AuthorEdit(target.CutToLimit(text));
  return true;
}
}  // namespace

bool TypeText(Edit& edit, const std::string& characters) { return TypeInto<HeadlessEdit>(edit, characters); }
bool TypeText(ComboBox& comboBox, const std::string& characters) {
  return TypeInto<HeadlessComboBox>(comboBox, characters);
}
bool TypeText(Memo& memo, const std::string& characters) {
  if (!CanReach(memo)) return false;
  memo.SetText(memo.Text() + characters);
  return true;
}

bool PasteOver(Edit& edit, const std::string& text) { return PasteInto<HeadlessEdit>(edit, text); }
bool PasteOver(ComboBox& comboBox, const std::string& text) { return PasteInto<HeadlessComboBox>(comboBox, text); }
bool PasteOver(Memo& memo, const std::string& text) {
  if (!CanReach(memo)) return false;
  memo.SetText(text);
  return true;
}

bool Backspace(ComboBox& comboBox) {
  if (!CanReach(comboBox)) return false;
  auto& target = As<HeadlessComboBox>(comboBox);
  std::string text = target.Text();
  if (text.empty()) return true;
  text.pop_back();
  target.AuthorEdit(std::move(text));
  return true;
}

bool Pick(ComboBox& comboBox, int index) {
  if (!CanReach(comboBox)) return false;
  auto& target = As<HeadlessComboBox>(comboBox);
  const std::vector<std::string> items = target.Items();
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
    throw std::out_of_range("no such entry in " + comboBox.Name());
  }
  target.AuthorPick(items[static_cast<std::size_t>(index)]);
  return true;
}

bool Select(ListView& listView, std::initializer_list<int> rows) {
  if (!CanReach(listView)) return false;
  As<HeadlessListView>(listView).SelectExactly(rows);
  return true;
}

bool PressDelete(ListView& listView) {
  if (!CanReach(listView)) return false;
  Dispatch(As<HeadlessState>(listView).App(), listView.OnDeleteKey);
  return true;
}

bool DropFiles(ListView& listView, const std::vector<std::string>& paths) {
  if (!CanReach(listView)) return false;
  if (listView.OnDropFiles) Dispatch(As<HeadlessState>(listView).App(), [&] { listView.OnDropFiles(paths); });
  return true;
}

}  // namespace ui::headless
