// The Win32 backend against real windows (under Wine with a virtual screen): author edits
// against system writes, the error boundary and its box, the dialog manager's keys, the list,
// pages and closing.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/errors.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/win32_toolkit.h"
#include "ui/win32/window.h"

namespace {

using namespace ui;

HWND HandleOf(const Control& control) { return win32::Win32WindowOfControl(control).Handle(); }

// What a message box showed, found and answered with OK (or Escape) from another thread.
struct SeenBox {
  bool found = false;
  std::string text;
  bool hasIcon = false;
  std::vector<std::string> children;  // "class: text" of every child window
  bool ownerDisabled = false;
  bool programsOwnBox = false;  // its dialog procedure lies in the program, not in the system
};

class BoxAnswerer {
 public:
  explicit BoxAnswerer(std::string caption, bool escape = false)
      : caption_(std::move(caption)), escape_(escape), thread_([this] { Watch(); }) {}
  ~BoxAnswerer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  SeenBox Result() {
    thread_.join();
    return seen_;
  }

 private:
  static BOOL CALLBACK NoteIcon(HWND child, LPARAM seen) {
    char className[16] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") == 0 && IsWindowVisible(child) &&
        (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && SendMessageA(child, STM_GETICON, 0, 0) != 0) {
      reinterpret_cast<SeenBox*>(seen)->hasIcon = true;
    }
    return TRUE;
  }

  static BOOL CALLBACK NoteChild(HWND child, LPARAM seen) {
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    reinterpret_cast<SeenBox*>(seen)->children.push_back(std::string(className) + ": " + win32::WindowText(child));
    return TRUE;
  }

  void Watch() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      HWND box = FindWindowA("#32770", caption_.c_str());
      if (box != nullptr && IsWindowVisible(box) && GetDlgItem(box, IDOK) != nullptr) {
        seen_.found = true;
        seen_.text = win32::WindowText(GetDlgItem(box, 0xFFFF));
        EnumChildWindows(box, NoteIcon, reinterpret_cast<LPARAM>(&seen_));
        EnumChildWindows(box, NoteChild, reinterpret_cast<LPARAM>(&seen_));
        HWND owner = GetWindow(box, GW_OWNER);
        seen_.ownerDisabled = owner != nullptr && !IsWindowEnabled(owner);
        HMODULE module = nullptr;
        seen_.programsOwnBox =
            GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCSTR>(GetWindowLongPtrA(box, DWLP_DLGPROC)), &module) &&
            module == GetModuleHandleA(nullptr);
        if (escape_)
          PostMessageA(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
        else
          PostMessageA(box, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  std::string caption_;
  bool escape_;
  std::atomic<bool> stop_{false};
  SeenBox seen_;
  std::thread thread_;
};

enum : int { kNext = 101, kOther, kName, kCombo, kList, kMemo };

class Win32Backend : public ::testing::Test {
 protected:
  Win32Backend() : toolkit_(win32::MakeToolkit()) {
    toolkit_->App().SetTitle("Vellora Test");
    form_ = toolkit_->CreateForm({.name = "Form",
                                  .caption = "Form",
                                  .left = 40,
                                  .top = 40,
                                  .clientWidth = 300,
                                  .clientHeight = 200,
                                  .fontName = "MS Sans Serif",
                                  .fontPoints = 8});
    next_ =
        &toolkit_->CreateButton(*form_, {.name = "Next", .id = kNext, .bounds = {200, 170, 75, 25}, .tabStop = true},
                                "&Next >", {.isDefault = true});
    other_ = &toolkit_->CreateButton(
        *form_, {.name = "Other", .id = kOther, .bounds = {120, 170, 75, 25}, .tabStop = true}, "Other", {});
    pages_ = &toolkit_->CreatePageControl(*form_, {.name = "Pages", .bounds = {0, 0, 300, 160}});
    Container& first = pages_->AddPage("First");
    Container& second = pages_->AddPage("Second");
    name_ = &toolkit_->CreateEdit(first, {.name = "Name", .id = kName, .bounds = {8, 8, 200, 21}, .tabStop = true}, 5);
    list_ = &toolkit_->CreateListView(first, {.name = "List", .id = kList, .bounds = {8, 40, 280, 100}},
                                      {{"Name", 100}, {"Folder", ListColumn::kFill}});
    combo_ = &toolkit_->CreateComboBox(second,
                                       {.name = "Combo", .id = kCombo, .bounds = {8, 8, 200, 21}, .tabStop = true}, 4);
    memo_ = &toolkit_->CreateMemo(second, {.name = "Memo", .id = kMemo, .bounds = {8, 40, 200, 60}, .tabStop = true});
    name_->OnChange = [this] { changes_.push_back("name:" + name_->Text()); };
    combo_->OnChange = [this] { changes_.push_back("combo:" + combo_->Text()); };
    form_->SetVisible(true);
  }

  // Types into a window as the keyboard does, then lets the messages run.
  void TypeInto(HWND window, const std::string& characters) {
    for (char character : characters) {
      SendMessageA(window, WM_CHAR, static_cast<unsigned char>(character), 1);
    }
    toolkit_->App().ProcessMessages();
  }

  HWND ComboEdit() const {
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    GetComboBoxInfo(HandleOf(*combo_), &parts);
    return parts.hwndItem;
  }

  std::unique_ptr<Toolkit> toolkit_;
  std::unique_ptr<Form> form_;
  Button* next_;
  Button* other_;
  PageControl* pages_;
  Edit* name_;
  ListView* list_;
  ComboBox* combo_;
  Memo* memo_;
  std::vector<std::string> changes_;
};

TEST_F(Win32Backend, AHandlerThatWritesTheSameTextBackLeavesTheAuthorTyping) {
  // As a reload does: it puts the product name just typed back into the box.
  combo_->OnChange = [this] { combo_->SetText(combo_->Text()); };
  pages_->SetActivePageIndex(1);
  SetFocus(ComboEdit());
  TypeInto(ComboEdit(), "abc");
  EXPECT_EQ(combo_->Text(), "abc");
}

// As a reload does when the author picks a product: the handler puts the name stored in it
// into the box, and that name stays, although the box writes the picked entry afterwards.
TEST_F(Win32Backend, WhatAPicksHandlerWritesStaysInTheBox) {
  pages_->SetActivePageIndex(1);
  combo_->AddItem("Default");
  combo_->AddItem("Guide");
  combo_->OnChange = [this] {
    if (combo_->Text() == "Default") combo_->SetText("Stored name");
  };
  SetFocus(ComboEdit());
  PostMessageA(ComboEdit(), WM_KEYDOWN, VK_DOWN, 1);
  toolkit_->App().ProcessMessages();
  EXPECT_EQ(combo_->Text(), "Stored name");
}

// As a reload does while the author types: the text is rewritten, and typing goes on at its end.
TEST_F(Win32Backend, TypingGoesOnAtTheEndOfARewrittenText) {
  combo_->OnChange = [this] {
    if (combo_->Text() == "a") combo_->SetText("aX");
  };
  pages_->SetActivePageIndex(1);
  SetFocus(ComboEdit());
  TypeInto(ComboEdit(), "ab");
  EXPECT_EQ(combo_->Text(), "aXb");
}

TEST_F(Win32Backend, AnErrorInAHandlerIsShownInTheErrorBoxAndTheProgramGoesOn) {
  int clicks = 0;
  other_->OnClick = [&] {
    ++clicks;
    throw platform::EFOpenError("C:\\Data\\Guide\\files.dat");
  };
  BoxAnswerer answerer("Vellora Test");
  SendMessageA(HandleOf(*other_), BM_CLICK, 0, 0);
  const SeenBox box = answerer.Result();
  ASSERT_TRUE(box.found);
  EXPECT_EQ(box.text, "Cannot open file C:\\Data\\Guide\\files.dat.");
  EXPECT_TRUE(box.hasIcon);

  BoxAnswerer second("Vellora Test");
  SendMessageA(HandleOf(*other_), BM_CLICK, 0, 0);
  EXPECT_TRUE(second.Result().found);
  EXPECT_EQ(clicks, 2);
}

// The open list of a drop-down is as wide as its widest entry (within the screen), and scrolls
// sideways to entries wider than the screen; the entries stay as given.
TEST_F(Win32Backend, TheDropDownOpensWideEnoughForItsLongestEntry) {
  HWND combo = HandleOf(*combo_);
  const auto textWidth = [combo](const std::string& text) {
    HDC dc = GetDC(combo);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(combo, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(combo, dc);
    return static_cast<int>(size.cx);
  };
  const auto droppedWidth = [combo] { return static_cast<int>(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0)); };
  const auto extent = [combo] { return static_cast<int>(SendMessageA(combo, CB_GETHORIZONTALEXTENT, 0, 0)); };
  RECT box{};
  GetWindowRect(combo, &box);
  const int boxWidth = box.right - box.left;

  const std::string shortPath = "C:\\a.htm";
  const std::string longPath =
      "C:\\Users\\Author With A Long Name\\Downloads\\harbour-walk-site-2026-final\\pages\\chapter-one\\index.htm";
  combo_->AddItem(shortPath);
  EXPECT_LE(droppedWidth(), boxWidth) << "a short entry opens no wider than the box";
  combo_->AddItem(longPath);
  EXPECT_GT(textWidth(longPath), boxWidth);
  EXPECT_GE(droppedWidth(), textWidth(longPath));
  EXPECT_GE(extent(), textWidth(longPath));
  EXPECT_EQ(combo_->Items(), (std::vector<std::string>{shortPath, longPath}));

  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(combo, MONITOR_DEFAULTTONEAREST), &monitor);
  const int screenWidth = monitor.rcWork.right - monitor.rcWork.left;
  const std::string hugePath = "C:\\" + std::string(600, 'w') + "\\index.htm";
  combo_->AddItem(hugePath);
  EXPECT_EQ(droppedWidth(), screenWidth) << "never wider than the screen";
  EXPECT_GE(extent(), textWidth(hugePath)) << "the rest is reached by scrolling sideways";

  combo_->ClearItems();
  EXPECT_EQ(extent(), 0);
}

// The question is the system's box with Yes and No; No is the default, so Enter answers No.
TEST_F(Win32Backend, TheQuestionAnswersYesOrNoWithNoTheDefault) {
  for (const bool clickYes : {false, true}) {
    std::thread answerer([clickYes] {
      for (int attempt = 0; attempt < 1000; ++attempt) {
        HWND box = FindWindowA("#32770", "Vellora Test");
        if (box != nullptr && IsWindowVisible(box) && GetDlgItem(box, IDYES) != nullptr) {
          if (clickYes) {
            PostMessageA(box, WM_COMMAND, IDYES, reinterpret_cast<LPARAM>(GetDlgItem(box, IDYES)));
          } else {
            // The default button, as Enter presses it.
            const auto defaultId = LOWORD(SendMessageA(box, DM_GETDEFID, 0, 0));
            PostMessageA(box, WM_COMMAND, defaultId, reinterpret_cast<LPARAM>(GetDlgItem(box, defaultId)));
          }
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    const bool answer = toolkit_->App().AskYesNo("Close without saving?");
    answerer.join();
    EXPECT_EQ(answer, clickYes);
  }
}

// Delete pressed in the list reaches its handler (the list view tells its parent, LVN_KEYDOWN);
// other keys do not.
TEST_F(Win32Backend, DeleteInTheListRunsItsHandler) {
  int deletes = 0;
  list_->OnDeleteKey = [&] { ++deletes; };
  HWND list = HandleOf(*list_);
  SetFocus(list);
  SendMessageA(list, WM_KEYDOWN, 'A', 1);
  SendMessageA(list, WM_KEYDOWN, VK_DELETE, 1);
  toolkit_->App().ProcessMessages();
  EXPECT_EQ(deletes, 1);
}

TEST_F(Win32Backend, TheMessageBoxHasNoIcon) {
  BoxAnswerer answerer("Vellora Test");
  toolkit_->App().ShowMessage("You must enter values.");
  const SeenBox box = answerer.Result();
  ASSERT_TRUE(box.found);
  EXPECT_EQ(box.text, "You must enter values.");
  EXPECT_FALSE(box.hasIcon);
}

// The message box is the program's own: the caption, the text and one OK button, nothing
// else, modal over the form, closed by Escape too. The system's MessageBox sounds the default
// beep as it opens a box without an icon (on older Windows), which would make the Project
// page's check beep twice and the build's missing-values message beep at all; our box plays
// no sound, so it must not be the system's.
TEST_F(Win32Backend, TheMessageBoxIsTheProgramsOwnSilentBox) {
  const std::string text = "You must provide at least the following information:\r\n - Product name";
  BoxAnswerer answerer("Vellora Test", true);
  toolkit_->App().ShowMessage(text);
  const SeenBox box = answerer.Result();
  ASSERT_TRUE(box.found);
  EXPECT_EQ(box.children, (std::vector<std::string>{"Static: " + text, "Button: OK"}));
  EXPECT_TRUE(box.ownerDisabled);
  EXPECT_TRUE(box.programsOwnBox);
  EXPECT_TRUE(IsWindowEnabled(HandleOf(*form_)));
}

// Notes every position a progress bar is given, then lets the bar handle it.
struct PositionRecorder {
  static inline std::vector<WPARAM> positions;
  static inline WNDPROC barProc = nullptr;
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == PBM_SETPOS) positions.push_back(wParam);
    return CallWindowProcA(barProc, window, message, wParam, lParam);
  }
};

// The bar shows a new position at once. Under Common Controls 6 a themed bar slides up to a
// higher position on a timer that runs only while messages are handled (during a build: after
// the next file), while it draws a step down at once; Wine draws every step at once, so what
// is checked is that each position is reached by a step down, within the range 0 to 100.
TEST_F(Win32Backend, TheProgressBarReachesEachPositionByAStepDown) {
  ProgressBar& bar = toolkit_->CreateProgressBar(*form_, {.name = "Bar", .bounds = {8, 165, 100, 16}});
  HWND window = HandleOf(bar);
  std::vector<WPARAM>& positions = PositionRecorder::positions;
  PositionRecorder::barProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PositionRecorder::Proc)));
  for (const int position : {0, 12, 25, 99, 100, 50}) {
    positions.clear();
    bar.SetPosition(position);
    ASSERT_GE(positions.size(), 2u) << position;
    EXPECT_EQ(positions.back(), static_cast<WPARAM>(position));
    EXPECT_GT(positions[positions.size() - 2], static_cast<WPARAM>(position));
    EXPECT_EQ(bar.Position(), position);
    EXPECT_EQ(SendMessageA(window, PBM_GETRANGE, FALSE, 0), 100);
  }
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PositionRecorder::barProc));
}

TEST_F(Win32Backend, EnterPressesTheEnabledDefaultButtonOnly) {
  int nextClicks = 0;
  next_->OnClick = [&] { ++nextClicks; };
  HWND edit = HandleOf(*name_);
  SetFocus(edit);
  PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
  toolkit_->App().ProcessMessages();
  EXPECT_EQ(nextClicks, 1);

  // A button with the focus takes Enter itself.
  int otherClicks = 0;
  other_->OnClick = [&] { ++otherClicks; };
  SendMessageA(HandleOf(*form_), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(HandleOf(*other_)), TRUE);
  PostMessageA(HandleOf(*other_), WM_KEYDOWN, VK_RETURN, 1);
  toolkit_->App().ProcessMessages();
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(nextClicks, 1);

  SetFocus(edit);
  next_->SetEnabled(false);
  PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
  toolkit_->App().ProcessMessages();
  EXPECT_EQ(nextClicks, 1);
}

TEST_F(Win32Backend, EnterInTheMemoStartsANewLine) {
  int nextClicks = 0;
  next_->OnClick = [&] { ++nextClicks; };
  pages_->SetActivePageIndex(1);
  HWND memoWindow = HandleOf(*memo_);
  SetFocus(memoWindow);
  SendMessageA(memoWindow, WM_CHAR, 'a', 1);
  PostMessageA(memoWindow, WM_KEYDOWN, VK_RETURN, 1);  // translated into the character too
  toolkit_->App().ProcessMessages();
  SendMessageA(memoWindow, WM_CHAR, 'b', 1);
  EXPECT_EQ(memo_->Text(), "a\r\nb");
  EXPECT_EQ(nextClicks, 0);
}

TEST_F(Win32Backend, EscapeInTheMemoKeepsItsPageAndItsText) {
  pages_->SetActivePageIndex(1);
  HWND memoWindow = HandleOf(*memo_);
  HWND page = GetParent(memoWindow);
  SetFocus(memoWindow);
  SendMessageA(memoWindow, WM_CHAR, 'a', 1);
  PostMessageA(memoWindow, WM_KEYDOWN, VK_ESCAPE, 1);
  toolkit_->App().ProcessMessages();
  EXPECT_TRUE(IsWindow(page));
  ASSERT_TRUE(IsWindow(memoWindow));
  EXPECT_EQ(memo_->Text(), "a");
  EXPECT_TRUE(IsWindowVisible(HandleOf(*form_)));
}

// The wizard relies on this to show the right one of its two side pictures before it decides.
TEST_F(Win32Backend, OfTwoOverlappingControlsTheOneCreatedFirstIsSeen) {
  Label& first = toolkit_->CreateLabel(*form_, {.name = "First", .bounds = {10, 165, 40, 30}}, "first", {});
  Label& second = toolkit_->CreateLabel(*form_, {.name = "Second", .bounds = {10, 165, 40, 30}}, "second", {});
  RECT box{};
  GetWindowRect(HandleOf(second), &box);
  POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  ScreenToClient(GetParent(HandleOf(second)), &centre);
  EXPECT_EQ(ChildWindowFromPointEx(GetParent(HandleOf(second)), centre, CWP_SKIPINVISIBLE), HandleOf(first));
}

TEST_F(Win32Backend, TabLeavesTheMemo) {
  pages_->SetActivePageIndex(1);
  HWND memoWindow = HandleOf(*memo_);
  SetFocus(memoWindow);
  PostMessageA(memoWindow, WM_KEYDOWN, VK_TAB, 1);
  toolkit_->App().ProcessMessages();
  EXPECT_NE(GetFocus(), memoWindow);
  EXPECT_EQ(memo_->Text(), "");
}

// A disabled control cannot keep the focus; without a new home for it, keys would reach the
// form only as system keys and Tab, Enter and Space would do nothing.
TEST_F(Win32Backend, DisablingTheFocusedControlMovesTheFocus) {
  SetFocus(HandleOf(*other_));
  other_->SetEnabled(false);
  EXPECT_EQ(GetFocus(), HandleOf(*next_));  // the default button, as Enter would press it

  next_->SetEnabled(false);  // as a build does with every button
  HWND parked = GetFocus();
  EXPECT_NE(parked, nullptr);
  EXPECT_TRUE(IsWindowEnabled(parked));
  other_->SetEnabled(true);
  next_->SetEnabled(true);
  EXPECT_EQ(GetFocus(), HandleOf(*next_));  // back where it was, to build again at once
}

TEST_F(Win32Backend, TabFollowsCreationOrderAndSkipsHiddenPages) {
  HWND formWindow = HandleOf(*form_);
  auto order = [&] {
    std::vector<int> ids;
    HWND first = GetNextDlgTabItem(formWindow, nullptr, FALSE);
    for (HWND item = first; item != nullptr;) {
      ids.push_back(GetDlgCtrlID(item));
      item = GetNextDlgTabItem(formWindow, item, FALSE);
      if (item == first) break;
    }
    return ids;
  };
  EXPECT_EQ(order(), (std::vector<int>{kNext, kOther, kName}));
  pages_->SetActivePageIndex(1);
  EXPECT_EQ(order(), (std::vector<int>{kNext, kOther, kCombo, kMemo}));
}

TEST_F(Win32Backend, FocusLeavesAPageThatIsHidden) {
  SetFocus(HandleOf(*name_));
  pages_->SetActivePageIndex(1);
  HWND focus = GetFocus();
  EXPECT_TRUE(focus == HandleOf(*combo_) || IsChild(HandleOf(*combo_), focus));
  EXPECT_EQ(pages_->ActivePageIndex(), 1);
}

TEST_F(Win32Backend, ListRowsKeepTextsNoColumnShows) {
  for (const char* caption : {"a.htm", "b.htm", "c.htm", "d.htm", "e.htm"}) {
    list_->AddRow({caption, {"C:\\Site\\", std::string("C:\\Site\\") + caption}});
  }
  HWND listWindow = HandleOf(*list_);
  LVITEMA select{};
  select.stateMask = LVIS_SELECTED;
  select.state = LVIS_SELECTED;
  SendMessageA(listWindow, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
  SendMessageA(listWindow, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&select));
  std::vector<int> selected;
  for (int row = 0; row < list_->RowCount(); ++row) {
    if (list_->IsSelected(row)) selected.push_back(row);
  }
  EXPECT_EQ(selected, (std::vector<int>{1, 3}));

  list_->DeleteRow(3);
  list_->DeleteRow(1);
  ASSERT_EQ(list_->RowCount(), 3);
  EXPECT_EQ(SendMessageA(listWindow, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(list_->Row(2), (ListRow{"e.htm", {"C:\\Site\\", "C:\\Site\\e.htm"}}));

  char folder[64] = {};
  LVITEMA read{};
  read.iSubItem = 1;
  read.pszText = folder;
  read.cchTextMax = sizeof folder;
  SendMessageA(listWindow, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&read));
  EXPECT_STREQ(folder, "C:\\Site\\");
}

TEST_F(Win32Backend, CloseRunsOnCloseAndAFailureKeepsTheFormOpen) {
  int attempts = 0;
  form_->OnClose = [&] {
    if (++attempts == 1) throw platform::EFCreateError("C:\\Data\\bad\\project.dat");
  };
  BoxAnswerer answerer("Vellora Test");
  EXPECT_FALSE(form_->Close());
  EXPECT_EQ(answerer.Result().text, "Cannot create file C:\\Data\\bad\\project.dat.");
  EXPECT_TRUE(form_->Visible());

  // The message loop ends when the main form closes.
  PostMessageA(HandleOf(*form_), WM_CLOSE, 0, 0);
  toolkit_->App().Run(*form_);
  EXPECT_EQ(attempts, 2);
  EXPECT_FALSE(form_->Visible());
}

TEST(Win32Dialogs, OptionsBecomeTheSystemFlags) {
  EXPECT_EQ(win32::DialogFlags({}), static_cast<DWORD>(OFN_EXPLORER));
  EXPECT_EQ(win32::DialogFlags({.allowMultiSelect = true,
                                .pathMustExist = true,
                                .fileMustExist = true,
                                .createPrompt = true,
                                .hideReadOnly = true,
                                .enableSizing = true}),
            static_cast<DWORD>(OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                               OFN_CREATEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING));
}

TEST(Win32Dialogs, ChosenPathsJoinTheFolderAndEachName) {
  const struct {
    std::string buffer;
    std::vector<std::string> paths;
  } cases[] = {
      {std::string("C:\\Site\\a.htm\0\0", 15), {"C:\\Site\\a.htm"}},
      {std::string("C:\\Site\0a.htm\0b b.bmp\0\0", 23), {"C:\\Site\\a.htm", "C:\\Site\\b b.bmp"}},
      {std::string("C:\\\0a.htm\0b.htm\0\0", 17), {"C:\\a.htm", "C:\\b.htm"}},
      {std::string("\0\0", 2), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(win32::ChosenPaths(c.buffer.data(), c.buffer.size()), c.paths);
  }
  EXPECT_EQ(win32::FilterText({{"All Files", "*.*"}}), std::string("All Files\0*.*\0\0", 15));
}

}  // namespace
