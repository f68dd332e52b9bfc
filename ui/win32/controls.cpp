#include "ui/win32/controls.h"

#include <shellapi.h>

#include <algorithm>
#include <stdexcept>

#include "platform/errors.h"
#include "ui/win32/application.h"

namespace ui::win32 {

namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;  // no system menu
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;
constexpr int kComboDropDownHeight = 160;  // the open list, pixels at 96 DPI

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// The first control that Tab reaches inside `container`, or null.
HWND FirstTabStopIn(HWND form, HWND container) {
  HWND first = GetNextDlgTabItem(form, nullptr, FALSE);
  for (HWND item = first; item != nullptr;) {
    if (IsChild(container, item)) return item;
    item = GetNextDlgTabItem(form, item, FALSE);
    if (item == first) break;
  }
  return nullptr;
}

}  // namespace

// ---- form ----

Win32Form::Win32Form(std::unique_ptr<FormContext> context, const FormSpec& spec)
    : Win32Control<Form>(*context, spec), ownedContext_(std::move(context)) {
  RECT frame{0, 0, context_.Scale(spec.clientWidth), context_.Scale(spec.clientHeight)};
  AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
  HWND window = CreateWindowExA(kFormExStyle, FormClassName(), spec.caption.c_str(), kFormStyle, spec.left, spec.top,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, Instance(),
                                static_cast<Win32Window*>(this));
  if (window == nullptr) throw platform::Exception("Error creating window " + spec.name);
  SetHandle(window);
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(context_.Font(false)), FALSE);
  context_.AttachForm(window);
  context_.App().FormCreated(*this);
}

// The windows go before the fonts that they use.
Win32Form::~Win32Form() {
  context_.App().FormDestroyed(*this);
  DestroyOwnWindow();
}

void Win32Form::SetVisible(bool visible) {
  ShowWindow(window_, visible ? SW_SHOWNORMAL : SW_HIDE);
  if (visible) UpdateWindow(window_);
}

bool Win32Form::Close() {
  if (!Dispatch(context_.App(), OnClose)) return false;
  ShowWindow(window_, SW_HIDE);
  context_.App().FormClosed(*this);
  return true;
}

bool Win32Form::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_CLOSE:
      Close();
      result = 0;
      return true;
    case WM_COMMAND:
      // Escape, and Enter without an enabled default button, reach the form as IDCANCEL or
      // IDOK with no control behind them: the wizard has no such buttons, so nothing happens.
      if (lParam == 0 && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) {
        result = 0;
        return true;
      }
      break;
    default:
      break;
  }
  return Win32Window::OnMessage(message, wParam, lParam, result);
}

// ---- panels and pages ----

Win32Panel::Win32Panel(FormContext& context, HWND parent, const ControlSpec& spec, Bevel bevel)
    : Win32Control<Panel>(context, spec) {
  SetHandle(CreateContainerWindow(context, parent, bevel == Bevel::Lowered ? WS_EX_STATICEDGE : 0, spec, this));
}

Win32PageControl::Win32PageControl(FormContext& context, HWND parent, const ControlSpec& spec)
    : Win32Control<PageControl>(context, spec) {
  SetHandle(CreateContainerWindow(context, parent, 0, spec, this));
}

Container& Win32PageControl::AddPage(const std::string& name) {
  const Bounds& outer = Spec().bounds;
  auto page = std::make_unique<Win32Panel>(
      context_, window_, ControlSpec{.name = name, .bounds = {0, 0, outer.width, outer.height}}, Bevel::None);
  page->SetVisible(PageCount() == 0);
  return Adopt(std::move(page));
}

void Win32PageControl::SetActivePageIndex(int index) {
  if (index < 0 || index >= PageCount()) throw std::out_of_range("no such page");
  HWND focus = GetFocus();
  HWND newPage = Win32WindowOfControl(*Children()[static_cast<std::size_t>(index)]).Handle();
  bool focusHidden = false;
  for (int page = 0; page < PageCount(); ++page) {
    const Control& child = *Children()[static_cast<std::size_t>(page)];
    if (page != index && IsChild(Win32WindowOfControl(child).Handle(), focus)) focusHidden = true;
  }
  ShowWindow(newPage, SW_SHOW);
  for (int page = 0; page < PageCount(); ++page) {
    if (page != index) Children()[static_cast<std::size_t>(page)]->SetVisible(false);
  }
  // The keyboard focus must not stay on a control that can no longer be seen: it moves to the
  // first control of the new page, or to the form's first control.
  if (focusHidden) {
    HWND form = context_.FormWindow();
    HWND target = FirstTabStopIn(form, newPage);
    if (target == nullptr) target = GetNextDlgTabItem(form, nullptr, FALSE);
    if (target != nullptr) SendMessageA(form, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
  }
}

// ---- buttons ----

Win32Button::Win32Button(FormContext& context, HWND parent, const ControlSpec& spec, const std::string& caption,
                         const ButtonOptions& options)
    : Win32Control<Button>(context, spec) {
  const DWORD kind = options.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  Attach(CreateChildControl(context, parent, "BUTTON", kind, 0, spec, caption));
  if (options.isDefault) {
    SendMessageA(context.FormWindow(), DM_SETDEFID, spec.id, 0);
    context.SetDefaultButton(window_);
  }
  if (!options.glyph.empty()) {
    glyph_.reset(static_cast<HICON>(
        LoadImageA(Instance(), options.glyph.c_str(), IMAGE_ICON, context.Scale(16), context.Scale(16), 0)));
    if (glyph_) {
      SendMessageA(window_, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(glyph_.get()));
    }
  }
}

Win32Button::~Win32Button() { DestroyOwnWindow(); }

void Win32Button::OnCommand(WORD code) {
  if (code == BN_CLICKED) Dispatch(context_.App(), OnClick);
}

// ---- labels and rules ----

Win32Label::Win32Label(FormContext& context, HWND parent, const ControlSpec& spec, const std::string& text,
                       const LabelOptions& options)
    : Win32Control<Label>(context, spec), options_(options) {
  const DWORD wrap = options.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
  Attach(CreateChildControl(context, parent, "STATIC", wrap | SS_NOPREFIX, 0, spec, text));
}

void Win32Label::SetText(const std::string& text) {
  SetWindowTextA(window_, text.c_str());
  UpdateWindow(window_);
}

HBRUSH Win32Label::OnColor(HDC dc) {
  if (!options_.color) return nullptr;
  SetTextColor(dc, RGB(options_.color->red, options_.color->green, options_.color->blue));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE);
}

Win32Rule::Win32Rule(FormContext& context, HWND parent, const ControlSpec& spec) : Win32Control<Rule>(context, spec) {
  Attach(CreateChildControl(context, parent, "STATIC", SS_ETCHEDHORZ, 0, spec, ""));
}

// ---- edit boxes ----

Win32Edit::Win32Edit(FormContext& context, HWND parent, const ControlSpec& spec, int maxLength)
    : Win32TextControl<Edit>(context, spec, maxLength) {
  Attach(CreateChildControl(context, parent, "EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, spec, ""));
  SendMessageA(window_, EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);
}

void Win32Edit::OnCommand(WORD code) {
  if (code == EN_CHANGE) AuthorChanged();
}

Win32Memo::Win32Memo(FormContext& context, HWND parent, const ControlSpec& spec) : Win32Control<Memo>(context, spec) {
  Attach(CreateChildControl(context, parent, "EDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL,
                            WS_EX_CLIENTEDGE, spec, ""));
  SendMessageA(window_, EM_LIMITTEXT, 0, 0);
}

void Win32Memo::SetText(const std::string& text) {
  if (!SetWindowTextA(window_, text.c_str())) {
    throw platform::Exception("Text exceeds memo capacity");
  }
}

// ---- combo boxes ----

namespace {

// The edit part of a drop-down combo box, or null when the system does not tell.
HWND EditPartOf(HWND combo) {
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  return GetComboBoxInfo(combo, &parts) ? parts.hwndItem : nullptr;
}

}  // namespace

Win32ComboBox::Win32ComboBox(FormContext& context, HWND parent, const ControlSpec& spec, int maxLength)
    : Win32TextControl<ComboBox>(context, spec, maxLength) {
  // WS_HSCROLL gives the open list a horizontal scroll bar for entries wider than it
  // (CB_SETHORIZONTALEXTENT, set as entries are added).
  Attach(CreateChildControl(context, parent, "COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL, 0,
                            spec, "", kComboDropDownHeight));
  SendMessageA(window_, CB_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);
  // The mouse rests on the edit part most of the time: it shows the hint too.
  if (HWND edit = EditPartOf(window_)) context.AddToolTip(edit, spec.hint);
}

HWND Win32ComboBox::EditWindow() const { return EditPartOf(window_); }

void Win32ComboBox::ClearItems() {
  // Emptying the list empties the edit part too; the text is the program's to keep.
  const std::string text = Text();
  SendMessageA(window_, CB_RESETCONTENT, 0, 0);
  WriteText(text);
  widestItem_ = 0;
  FitDropDown();
}

void Win32ComboBox::AddItem(const std::string& item) {
  const LRESULT added = SendMessageA(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  if (added == CB_ERR || added == CB_ERRSPACE) throw platform::Exception("Out of system resources");
  widestItem_ = std::max(widestItem_, TextWidth(item));
  FitDropDown();
}

int Win32ComboBox::TextWidth(const std::string& text) const {
  HDC dc = GetDC(window_);
  if (dc == nullptr) return 0;
  const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(window_, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(window_, dc);
  return size.cx;
}

void Win32ComboBox::FitDropDown() {
  // The list's entries are drawn with a few pixels of margin on either side.
  const int needed = widestItem_ == 0 ? 0 : widestItem_ + context_.Scale(8);
  // Wider than the screen it cannot open: the rest is reached by scrolling sideways.
  SendMessageA(window_, CB_SETHORIZONTALEXTENT, static_cast<WPARAM>(needed), 0);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
  const int screenWidth = monitor.rcWork.right - monitor.rcWork.left;
  // With the vertical scroll bar beside the entries; never narrower than the box itself (the
  // system opens it at least that wide anyway).
  const int width = std::min(needed + GetSystemMetrics(SM_CXVSCROLL), screenWidth);
  SendMessageA(window_, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::max(width, 0)), 0);
}

std::string Win32ComboBox::Item(int index) const {
  const LRESULT length = SendMessageA(window_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT copied =
      SendMessageA(window_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
  return text;
}

std::vector<std::string> Win32ComboBox::Items() const {
  const LRESULT count = SendMessageA(window_, CB_GETCOUNT, 0, 0);
  std::vector<std::string> items;
  for (int index = 0; index < count; ++index) items.push_back(Item(index));
  return items;
}

void Win32ComboBox::OnCommand(WORD code) {
  if (code == CBN_EDITCHANGE) {
    AuthorChanged();
  } else if (code == CBN_SELCHANGE && !SystemWriting()) {
    // Picking an entry is a change even when the text already read the same. The edit part
    // takes the entry only once this notification returns, but the handler must see it
    // already; and what the handler leaves there (a reload may put another name) must stand
    // after the box has written the entry, so it is written back then.
    const LRESULT picked = SendMessageA(window_, CB_GETCURSEL, 0, 0);
    if (picked == CB_ERR) return;
    SetText(Item(static_cast<int>(picked)));
    Dispatch(context_.App(), OnChange);
    textAfterPick_ = Text();
    PostMessageA(GetParent(window_), kControlPostedMessage, 0, reinterpret_cast<LPARAM>(window_));
  }
}

void Win32ComboBox::OnPosted() {
  if (!textAfterPick_) return;
  const std::string text = std::move(*textAfterPick_);
  textAfterPick_.reset();
  SetText(text);
}

// ---- check box, progress bar, image ----

Win32CheckBox::Win32CheckBox(FormContext& context, HWND parent, const ControlSpec& spec, const std::string& caption,
                             bool checked)
    : Win32Control<CheckBox>(context, spec) {
  Attach(CreateChildControl(context, parent, "BUTTON", BS_AUTOCHECKBOX, 0, spec, caption));
  SetChecked(checked);
}

void Win32CheckBox::SetChecked(bool checked) {
  SendMessageA(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32CheckBox::Checked() const { return SendMessageA(window_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

Win32ProgressBar::Win32ProgressBar(FormContext& context, HWND parent, const ControlSpec& spec)
    : Win32Control<ProgressBar>(context, spec) {
  Attach(CreateChildControl(context, parent, PROGRESS_CLASSA, 0, 0, spec, ""));
  SendMessageA(window_, PBM_SETRANGE32, 0, kMaximum);
}

void Win32ProgressBar::SetPosition(int position) {
  // Under Common Controls 6 a themed bar slides up to a higher position on a timer, and the
  // timer runs only while messages are handled: during a build, after the next file. A step
  // down is drawn at once, so the bar goes one beyond the position and back. For the end of
  // the range the range grows by one for that step.
  position = std::clamp(position, 0, kMaximum);
  const auto setPosition = [this](int value) { SendMessageA(window_, PBM_SETPOS, static_cast<WPARAM>(value), 0); };
  if (position == kMaximum) {
    SendMessageA(window_, PBM_SETRANGE32, 0, kMaximum + 1);
    setPosition(kMaximum + 1);
    SendMessageA(window_, PBM_SETRANGE32, 0, kMaximum);
  } else {
    setPosition(position + 1);
  }
  setPosition(position);
  UpdateWindow(window_);
}

int Win32ProgressBar::Position() const { return static_cast<int>(SendMessageA(window_, PBM_GETPOS, 0, 0)); }

namespace {

// A 24-bit copy of `source` drawn at `width` x `height`, stretched smoothly (HALFTONE), or
// null when the system cannot make it. A 24-bit section, not a 32-bit one: the static control
// shows it as it is instead of keeping a copy of its own.
HBITMAP ScaledBitmap(HBITMAP source, int width, int height) {
  BITMAP sourceInfo{};
  if (GetObjectA(source, sizeof sourceInfo, &sourceInfo) == 0) return nullptr;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 24;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP scaled = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (scaled == nullptr) return nullptr;
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  const HGDIOBJ oldFrom = SelectObject(from, source);
  const HGDIOBJ oldTo = SelectObject(to, scaled);
  // SetStretchBltMode: after HALFTONE the brush origin must be set again.
  SetStretchBltMode(to, HALFTONE);
  SetBrushOrgEx(to, 0, 0, nullptr);
  StretchBlt(to, 0, 0, width, height, from, 0, 0, sourceInfo.bmWidth, sourceInfo.bmHeight, SRCCOPY);
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  return scaled;
}

}  // namespace

Win32Image::Win32Image(FormContext& context, HWND parent, const ControlSpec& spec, const ImageOptions& options)
    : Win32Control<Image>(context, spec), options_(options) {
  Attach(CreateChildControl(context, parent, "STATIC", SS_BITMAP | SS_NOTIFY, 0, spec, ""));
  bitmap_.reset(
      static_cast<HBITMAP>(LoadImageA(Instance(), options.bitmap.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!bitmap_) throw platform::Exception("Missing picture " + options.bitmap);
  // The picture fills its place at every scale of the screen (125 to 200 %), stretched
  // smoothly; at 96 DPI it is shown as it is.
  const int width = context.Scale(spec.bounds.width), height = context.Scale(spec.bounds.height);
  BITMAP info{};
  GetObjectA(bitmap_.get(), sizeof info, &info);
  if (info.bmWidth != width || info.bmHeight != height) {
    if (HBITMAP scaled = ScaledBitmap(bitmap_.get(), width, height)) bitmap_.reset(scaled);
  }
  SendMessageA(window_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap_.get()));
}

// The picture goes after the window that shows it.
Win32Image::~Win32Image() { DestroyOwnWindow(); }

void Win32Image::OnCommand(WORD code) {
  if (code == STN_CLICKED) Dispatch(context_.App(), OnClick);
}

// ---- list view ----

Win32ListView::Win32ListView(FormContext& context, HWND parent, const ControlSpec& spec,
                             const std::vector<ListColumn>& columns)
    : Win32Control<ListView>(context, spec), shownColumns_(static_cast<int>(columns.size())) {
  Attach(CreateChildControl(context, parent, WC_LISTVIEWA, LVS_REPORT | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE, spec, ""));
  SendMessageA(window_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  SetWindowSubclass(window_, DropSubclass, 0, reinterpret_cast<DWORD_PTR>(this));
  DragAcceptFiles(window_, TRUE);
  for (int index = 0; index < shownColumns_; ++index) {
    const ListColumn& column = columns[static_cast<std::size_t>(index)];
    std::string caption = column.caption;
    LVCOLUMNA info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    info.pszText = caption.data();
    info.cx = column.width == ListColumn::kFill ? 0 : context.Scale(column.width);
    info.iSubItem = index;
    SendMessageA(window_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
    if (column.width == ListColumn::kFill) {
      SendMessageA(window_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), LVSCW_AUTOSIZE_USEHEADER);
    }
  }
}

// Unsubclassed before the window goes: the subclass procedure points at this object.
Win32ListView::~Win32ListView() {
  RemoveWindowSubclass(window_, DropSubclass, 0);
  DestroyOwnWindow();
}

// The list takes files dragged from the shell: DragAcceptFiles marks the list view's own window,
// so a drop elsewhere on the page is refused; the drop arrives as WM_DROPFILES at the list
// view, whose procedure is subclassed for it (SetWindowSubclass, Common Controls 6).
LRESULT CALLBACK Win32ListView::DropSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR self) {
  (void)id;
  if (message != WM_DROPFILES) return DefSubclassProc(window, message, wParam, lParam);
  reinterpret_cast<Win32ListView*>(self)->ReceiveDrop(reinterpret_cast<HDROP>(wParam));
  return 0;
}

// DragQueryFile with 0xFFFFFFFF gives the count, with a null buffer a path's length without
// its terminating zero; DragFinish releases the drop's memory ("DragFinish function").
void Win32ListView::ReceiveDrop(HDROP drop) {
  std::vector<std::string> paths;
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT index = 0; index < count; ++index) {
    std::string path(DragQueryFileA(drop, index, nullptr, 0), '\0');
    DragQueryFileA(drop, index, path.data(), static_cast<UINT>(path.size() + 1));
    paths.push_back(std::move(path));
  }
  DragFinish(drop);
  if (OnDropFiles) Dispatch(context_.App(), [&] { OnDropFiles(paths); });
}

std::size_t Win32ListView::CheckedRow(int index) const {
  if (index < 0 || index >= RowCount()) throw std::out_of_range("no such row");
  return static_cast<std::size_t>(index);
}

void Win32ListView::AddRow(const ListRow& row) {
  std::string caption = row.caption;
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = RowCount();
  item.pszText = caption.data();
  const LRESULT index = SendMessageA(window_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  if (index < 0) throw platform::Exception("Out of system resources");
  for (int sub = 1; sub < shownColumns_ && sub <= static_cast<int>(row.subItems.size()); ++sub) {
    std::string text = row.subItems[static_cast<std::size_t>(sub - 1)];
    LVITEMA subItem{};
    subItem.iSubItem = sub;
    subItem.pszText = text.data();
    SendMessageA(window_, LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&subItem));
  }
  rows_.push_back(row);
}

// Redrawing is switched off while the rows go in (WM_SETREDRAW), and the list view is told the
// new count first (LVM_SETITEMCOUNT) so that it allocates once; one repaint follows.
void Win32ListView::AddRows(const std::vector<ListRow>& rows) {
  if (rows.empty()) return;
  SendMessageA(window_, WM_SETREDRAW, FALSE, 0);
  struct RedrawAgain {
    HWND window;
    ~RedrawAgain() {
      SendMessageA(window, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(window, nullptr, TRUE);
    }
  } const redrawAgain{window_};
  SendMessageA(window_, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows_.size() + rows.size()), 0);
  for (const ListRow& row : rows) AddRow(row);
}

void Win32ListView::DeleteRow(int index) {
  const std::size_t at = CheckedRow(index);
  SendMessageA(window_, LVM_DELETEITEM, at, 0);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
}

void Win32ListView::ClearRows() {
  SendMessageA(window_, LVM_DELETEALLITEMS, 0, 0);
  rows_.clear();
}

bool Win32ListView::OnNotify(const NMHDR& header, LRESULT& result) {
  if (header.code != LVN_KEYDOWN) return false;
  if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE) Dispatch(context_.App(), OnDeleteKey);
  result = 0;
  return true;
}

bool Win32ListView::IsSelected(int index) const {
  return SendMessageA(window_, LVM_GETITEMSTATE, CheckedRow(index), LVIS_SELECTED) != 0;
}

}  // namespace ui::win32
