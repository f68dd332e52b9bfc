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

HWND HandleOf(const Control& control) { return win32::NodeOfControl(control).Handle(); }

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

class Win32Form : public ::testing::Test {
 protected:
  Win32Form() : toolkit(win32::MakeToolkit()) {
    toolkit->App().SetTitle("Vellora Test");
    form = toolkit->CreateForm({.name = "Form",
                                .caption = "Form",
                                .left = 40,
                                .top = 40,
                                .clientWidth = 300,
                                .clientHeight = 200,
                                .fontName = "MS Sans Serif",
                                .fontPoints = 8});
    next = &toolkit->CreateButton(*form, {.name = "Next", .id = kNext, .bounds = {200, 170, 75, 25}, .tabStop = true},
                                  "&Next >", {.isDefault = true});
    other = &toolkit->CreateButton(
        *form, {.name = "Other", .id = kOther, .bounds = {120, 170, 75, 25}, .tabStop = true}, "Other", {});
    pages = &toolkit->CreatePageControl(*form, {.name = "Pages", .bounds = {0, 0, 300, 160}});
    Container& first = pages->AddPage("First");
    Container& second = pages->AddPage("Second");
    name = &toolkit->CreateEdit(first, {.name = "Name", .id = kName, .bounds = {8, 8, 200, 21}, .tabStop = true}, 5);
    list = &toolkit->CreateListView(first, {.name = "List", .id = kList, .bounds = {8, 40, 280, 100}},
                                    {{"Name", 100}, {"Folder", ListColumn::kFill}});
    combo = &toolkit->CreateComboBox(second,
                                     {.name = "Combo", .id = kCombo, .bounds = {8, 8, 200, 21}, .tabStop = true}, 4);
    memo = &toolkit->CreateMemo(second, {.name = "Memo", .id = kMemo, .bounds = {8, 40, 200, 60}, .tabStop = true});
    name->OnChange = [this] { changes.push_back("name:" + name->Text()); };
    combo->OnChange = [this] { changes.push_back("combo:" + combo->Text()); };
    form->SetVisible(true);
  }

  // Types into a window as the keyboard does, then lets the messages run.
  void TypeInto(HWND window, const std::string& characters) {
    for (char character : characters) {
      SendMessageA(window, WM_CHAR, static_cast<unsigned char>(character), 1);
    }
    toolkit->App().ProcessMessages();
  }

  HWND ComboEdit() const {
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    GetComboBoxInfo(HandleOf(*combo), &parts);
    return parts.hwndItem;
  }

  std::unique_ptr<Toolkit> toolkit;
  std::unique_ptr<Form> form;
  Button* next;
  Button* other;
  PageControl* pages;
  Edit* name;
  ListView* list;
  ComboBox* combo;
  Memo* memo;
  std::vector<std::string> changes;
};

TEST_F(Win32Form, SystemWritesFireNoChangeHandler) {
  name->SetText("longer than the limit");
  combo->SetText("also longer");
  combo->AddItem("entry");
  combo->ClearItems();
  toolkit->App().ProcessMessages();
  EXPECT_EQ(name->Text(), "longer than the limit") << "the typing limit binds the author only";
  EXPECT_EQ(combo->Text(), "also longer") << "emptying the list keeps the text";
  EXPECT_TRUE(combo->Items().empty());
  EXPECT_TRUE(changes.empty());
}

TEST_F(Win32Form, TypingFiresOneChangePerKeystrokeUpToTheLimit) {
  TypeInto(HandleOf(*name), "abcdefg");
  EXPECT_EQ(name->Text(), "abcde");
  EXPECT_EQ(changes, (std::vector<std::string>{"name:a", "name:ab", "name:abc", "name:abcd", "name:abcde"}));
  changes.clear();
  pages->SetActivePageIndex(1);
  TypeInto(ComboEdit(), "xyz");
  EXPECT_EQ(changes, (std::vector<std::string>{"combo:x", "combo:xy", "combo:xyz"}));
}

TEST_F(Win32Form, AHandlerThatWritesTheSameTextBackLeavesTheAuthorTyping) {
  // As a reload does: it puts the product name just typed back into the box.
  combo->OnChange = [this] { combo->SetText(combo->Text()); };
  pages->SetActivePageIndex(1);
  SetFocus(ComboEdit());
  TypeInto(ComboEdit(), "abc");
  EXPECT_EQ(combo->Text(), "abc");
}

TEST_F(Win32Form, PickingAnEntryShowsItToTheHandler) {
  pages->SetActivePageIndex(1);
  combo->AddItem("first entry, longer than the limit");
  combo->AddItem("second");
  HWND comboWindow = HandleOf(*combo);
  auto pick = [&](int index) {
    SendMessageA(comboWindow, CB_SETCURSEL, index, 0);
    SendMessageA(GetParent(comboWindow), WM_COMMAND, MAKEWPARAM(kCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(comboWindow));
  };
  pick(1);
  pick(0);  // a picked entry is not bound by the typing limit
  EXPECT_EQ(changes, (std::vector<std::string>{"combo:second", "combo:first entry, longer than the limit"}));
  EXPECT_EQ(combo->Text(), "first entry, longer than the limit");
  EXPECT_EQ(combo->Items(), (std::vector<std::string>{"first entry, longer than the limit", "second"}));
}

// As a reload does when the author picks a product: the handler puts the name stored in it
// into the box, and that name stays, although the box writes the picked entry afterwards.
TEST_F(Win32Form, WhatAPicksHandlerWritesStaysInTheBox) {
  pages->SetActivePageIndex(1);
  combo->AddItem("Default");
  combo->AddItem("Guide");
  combo->OnChange = [this] {
    if (combo->Text() == "Default") combo->SetText("Stored name");
  };
  SetFocus(ComboEdit());
  PostMessageA(ComboEdit(), WM_KEYDOWN, VK_DOWN, 1);
  toolkit->App().ProcessMessages();
  EXPECT_EQ(combo->Text(), "Stored name");
}

// As a reload does while the author types: the text is rewritten, and typing goes on at its end.
TEST_F(Win32Form, TypingGoesOnAtTheEndOfARewrittenText) {
  combo->OnChange = [this] {
    if (combo->Text() == "a") combo->SetText("aX");
  };
  pages->SetActivePageIndex(1);
  SetFocus(ComboEdit());
  TypeInto(ComboEdit(), "ab");
  EXPECT_EQ(combo->Text(), "aXb");
}

TEST_F(Win32Form, AnErrorInAHandlerIsShownInTheErrorBoxAndTheProgramGoesOn) {
  int clicks = 0;
  other->OnClick = [&] {
    ++clicks;
    throw platform::EFOpenError("C:\\Data\\Guide\\files.dat");
  };
  BoxAnswerer answerer("Vellora Test");
  SendMessageA(HandleOf(*other), BM_CLICK, 0, 0);
  const SeenBox box = answerer.Result();
  ASSERT_TRUE(box.found);
  EXPECT_EQ(box.text, "Cannot open file C:\\Data\\Guide\\files.dat.");
  EXPECT_TRUE(box.hasIcon);

  BoxAnswerer second("Vellora Test");
  SendMessageA(HandleOf(*other), BM_CLICK, 0, 0);
  EXPECT_TRUE(second.Result().found);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Win32Form, TheMessageBoxHasNoIcon) {
  BoxAnswerer answerer("Vellora Test");
  toolkit->App().ShowMessage("You must enter values.");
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
TEST_F(Win32Form, TheMessageBoxIsTheProgramsOwnSilentBox) {
  const std::string text = "You must provide at least the following information:\r\n - Product name";
  BoxAnswerer answerer("Vellora Test", true);
  toolkit->App().ShowMessage(text);
  const SeenBox box = answerer.Result();
  ASSERT_TRUE(box.found);
  EXPECT_EQ(box.children, (std::vector<std::string>{"Static: " + text, "Button: OK"}));
  EXPECT_TRUE(box.ownerDisabled);
  EXPECT_TRUE(box.programsOwnBox);
  EXPECT_TRUE(IsWindowEnabled(HandleOf(*form)));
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
TEST_F(Win32Form, TheProgressBarReachesEachPositionByAStepDown) {
  ProgressBar& bar = toolkit->CreateProgressBar(*form, {.name = "Bar", .bounds = {8, 165, 100, 16}});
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

TEST_F(Win32Form, EnterPressesTheEnabledDefaultButtonOnly) {
  int nextClicks = 0;
  next->OnClick = [&] { ++nextClicks; };
  HWND edit = HandleOf(*name);
  SetFocus(edit);
  PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
  toolkit->App().ProcessMessages();
  EXPECT_EQ(nextClicks, 1);

  // A button with the focus takes Enter itself.
  int otherClicks = 0;
  other->OnClick = [&] { ++otherClicks; };
  SendMessageA(HandleOf(*form), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(HandleOf(*other)), TRUE);
  PostMessageA(HandleOf(*other), WM_KEYDOWN, VK_RETURN, 1);
  toolkit->App().ProcessMessages();
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(nextClicks, 1);

  SetFocus(edit);
  next->SetEnabled(false);
  PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
  toolkit->App().ProcessMessages();
  EXPECT_EQ(nextClicks, 1);
}

TEST_F(Win32Form, EnterInTheMemoStartsANewLine) {
  int nextClicks = 0;
  next->OnClick = [&] { ++nextClicks; };
  pages->SetActivePageIndex(1);
  HWND memoWindow = HandleOf(*memo);
  SetFocus(memoWindow);
  SendMessageA(memoWindow, WM_CHAR, 'a', 1);
  PostMessageA(memoWindow, WM_KEYDOWN, VK_RETURN, 1);  // translated into the character too
  toolkit->App().ProcessMessages();
  SendMessageA(memoWindow, WM_CHAR, 'b', 1);
  EXPECT_EQ(memo->Text(), "a\r\nb");
  EXPECT_EQ(nextClicks, 0);
}

TEST_F(Win32Form, EscapeInTheMemoKeepsItsPageAndItsText) {
  pages->SetActivePageIndex(1);
  HWND memoWindow = HandleOf(*memo);
  HWND page = GetParent(memoWindow);
  SetFocus(memoWindow);
  SendMessageA(memoWindow, WM_CHAR, 'a', 1);
  PostMessageA(memoWindow, WM_KEYDOWN, VK_ESCAPE, 1);
  toolkit->App().ProcessMessages();
  EXPECT_TRUE(IsWindow(page));
  ASSERT_TRUE(IsWindow(memoWindow));
  EXPECT_EQ(memo->Text(), "a");
  EXPECT_TRUE(IsWindowVisible(HandleOf(*form)));
}

// The wizard relies on this to show the right one of its two side pictures before it decides.
TEST_F(Win32Form, OfTwoOverlappingControlsTheOneCreatedFirstIsSeen) {
  Label& first = toolkit->CreateLabel(*form, {.name = "First", .bounds = {10, 165, 40, 30}}, "first", {});
  Label& second = toolkit->CreateLabel(*form, {.name = "Second", .bounds = {10, 165, 40, 30}}, "second", {});
  RECT box{};
  GetWindowRect(HandleOf(second), &box);
  POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  ScreenToClient(GetParent(HandleOf(second)), &centre);
  EXPECT_EQ(ChildWindowFromPointEx(GetParent(HandleOf(second)), centre, CWP_SKIPINVISIBLE), HandleOf(first));
}

TEST_F(Win32Form, TabLeavesTheMemo) {
  pages->SetActivePageIndex(1);
  HWND memoWindow = HandleOf(*memo);
  SetFocus(memoWindow);
  PostMessageA(memoWindow, WM_KEYDOWN, VK_TAB, 1);
  toolkit->App().ProcessMessages();
  EXPECT_NE(GetFocus(), memoWindow);
  EXPECT_EQ(memo->Text(), "");
}

// A disabled control cannot keep the focus; without a new home for it, keys would reach the
// form only as system keys and Tab, Enter and Space would do nothing.
TEST_F(Win32Form, DisablingTheFocusedControlMovesTheFocus) {
  SetFocus(HandleOf(*other));
  other->SetEnabled(false);
  EXPECT_EQ(GetFocus(), HandleOf(*next));  // the default button, as Enter would press it

  next->SetEnabled(false);  // as a build does with every button
  HWND parked = GetFocus();
  EXPECT_NE(parked, nullptr);
  EXPECT_TRUE(IsWindowEnabled(parked));
  other->SetEnabled(true);
  next->SetEnabled(true);
  EXPECT_EQ(GetFocus(), HandleOf(*next));  // back where it was, to build again at once
}

TEST_F(Win32Form, TabFollowsCreationOrderAndSkipsHiddenPages) {
  HWND formWindow = HandleOf(*form);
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
  pages->SetActivePageIndex(1);
  EXPECT_EQ(order(), (std::vector<int>{kNext, kOther, kCombo, kMemo}));
}

TEST_F(Win32Form, FocusLeavesAPageThatIsHidden) {
  SetFocus(HandleOf(*name));
  pages->SetActivePageIndex(1);
  HWND focus = GetFocus();
  EXPECT_TRUE(focus == HandleOf(*combo) || IsChild(HandleOf(*combo), focus));
  EXPECT_EQ(pages->ActivePageIndex(), 1);
}

TEST_F(Win32Form, ListRowsKeepTextsNoColumnShows) {
  for (const char* caption : {"a.htm", "b.htm", "c.htm", "d.htm", "e.htm"}) {
    list->AddRow({caption, {"C:\\Site\\", std::string("C:\\Site\\") + caption}});
  }
  HWND listWindow = HandleOf(*list);
  LVITEMA select{};
  select.stateMask = LVIS_SELECTED;
  select.state = LVIS_SELECTED;
  SendMessageA(listWindow, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
  SendMessageA(listWindow, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&select));
  std::vector<int> selected;
  for (int row = 0; row < list->RowCount(); ++row) {
    if (list->IsSelected(row)) selected.push_back(row);
  }
  EXPECT_EQ(selected, (std::vector<int>{1, 3}));

  list->DeleteRow(3);
  list->DeleteRow(1);
  ASSERT_EQ(list->RowCount(), 3);
  EXPECT_EQ(SendMessageA(listWindow, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(list->Row(2), (ListRow{"e.htm", {"C:\\Site\\", "C:\\Site\\e.htm"}}));

  char folder[64] = {};
  LVITEMA read{};
  read.iSubItem = 1;
  read.pszText = folder;
  read.cchTextMax = sizeof folder;
  SendMessageA(listWindow, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&read));
  EXPECT_STREQ(folder, "C:\\Site\\");
}

TEST_F(Win32Form, CloseRunsOnCloseAndAFailureKeepsTheFormOpen) {
  int attempts = 0;
  form->OnClose = [&] {
    if (++attempts == 1) throw platform::EFCreateError("C:\\Data\\bad\\project.dat");
  };
  BoxAnswerer answerer("Vellora Test");
  EXPECT_FALSE(form->Close());
  EXPECT_EQ(answerer.Result().text, "Cannot create file C:\\Data\\bad\\project.dat.");
  EXPECT_TRUE(form->Visible());

  // The message loop ends when the main form closes.
  PostMessageA(HandleOf(*form), WM_CLOSE, 0, 0);
  toolkit->App().Run(*form);
  EXPECT_EQ(attempts, 2);
  EXPECT_FALSE(form->Visible());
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
