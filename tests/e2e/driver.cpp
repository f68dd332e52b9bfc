// Drives the running VelloraWizard.exe from outside, as the author would: finds its windows
// and sends them messages. Each invocation does one step and checks its outcome; the script
// around it takes a screenshot between steps. Any message or error box that a step does not
// expect fails the step (its text is printed), and so does a step that does not reach its
// outcome in time.
//
//   driver wait-shown <caption>                 the main window is up, with this caption
//   driver expect-page <index>                  the active page
//   driver next <index> | back <index>          presses Next or Back, waits for the page
//   driver press <control>                      presses a button and returns at once
//   driver expect-box <text>                    a message or error box shows the text; left up
//   driver answer-box                           presses OK in it
//   driver type <control> <text>                types into an edit or combo box, as keystrokes
//   driver expect-text <control> <text>
//   driver expect-enabled <control> <0|1>
//   driver expect-items <control> <item>...     the drop-down list's entries
//   driver expect-item-set <control> <item>...  the same, in any order
//   driver expect-rows <path>...                the file list's rows (Folder + Name), in order
//   driver pick <control> <index>               picks an entry of a drop-down list
//   driver open-add-dialog <text>               Add, then types <text> as the file name; left up
//   driver confirm-add-dialog <rows>            OK in the open dialog, waits for <rows> rows
//   driver create                               presses Create, waits for the build to end
//   driver close                                asks the window to close, waits for the program
//   driver verify-leafbook <path> <product> <entry path>...
//
// A started Leafbook (the viewer stub), found by its window classes:
//   driver viewer-wait <caption>                the book's window (or, when it shows its pages in the
//                                               default browser, its commands window) is up
//   driver viewer-count <n>                     this many book windows are up
//   driver viewer-splash <width> <height>       the splash is up, this size; prints "<x> <y>",
//                                               where its picture is on the screen
//   driver viewer-command <caption> <command>   home, back, forward or refresh in that window
//   driver viewer-about <caption> <product> <version> <about text> <brand info> <brand name>
//                                               the About box shows these texts; closed again
//   driver viewer-close <caption>               closes that window, waits for its program (exit 0)
//   driver viewer-kill <caption>                ends that window's program at once, as a crash does
//   driver viewer-damaged <text>                the damaged-book box shows the text; answered
//
// Controls are named as in the program (ProductNameComboBox, OutputEdit, ...).
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "package/leafbook_reader.h"
#include "viewer/win32/resource_ids.h"
#include "wizard/control_ids.h"

using namespace package;

namespace {

using namespace wizard;

constexpr const char* kFormClass = "VelloraForm";
constexpr const char* kBoxCaption = "Vellora";
constexpr const char* kOpenDialogCaption = "Select files to add...";
constexpr auto kStepTimeout = std::chrono::seconds(30);

class StepFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

const std::map<std::string, int> kControls = {
    {"HelpButton", kHelpButtonId},
    {"BackButton", kBackButtonId},
    {"NextButton", kNextButtonId},
    {"ExitButton", kExitButtonId},
    {"Label7", kLabel7Id},
    {"ProductNameComboBox", kProductNameComboBoxId},
    {"VersionEdit", kVersionEditId},
    {"HomepageEdit", kHomepageEditId},
    {"OrderingURLEdit", kOrderingURLEditId},
    {"ListView", kListViewId},
    {"AddButton", kAddButtonId},
    {"RemoveButton", kRemoveButtonId},
    {"SplashScreenComboBox", kSplashScreenComboBoxId},
    {"IntroComboBox", kIntroComboBoxId},
    {"HomeComboBox", kHomeComboBoxId},
    {"AboutMemo", kAboutMemoId},
    {"OutputEdit", kOutputEditId},
    {"BrowseButton", kBrowseButtonId},
    {"ProgressPanel", kProgressPanelId},
    {"RunCheckBox", kRunCheckBoxId},
};

// A control on each page that only that page shows: which one is visible tells the page.
const int kPageMarkers[] = {kLabel7Id, kProductNameComboBoxId, kAddButtonId, kAboutMemoId, kOutputEditId};

// Text across processes goes the wide way: Wine hands some ANSI replies over as UTF-16.
std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
  return text;
}

std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string TextOf(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return Narrow(text);
}

HWND MainWindow() {
  HWND window = FindWindowA(kFormClass, nullptr);
  return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

HWND RequireMainWindow() {
  HWND window = MainWindow();
  if (window == nullptr) throw StepFailed("the wizard's window is not shown");
  return window;
}

using WindowVisitor = std::function<bool(HWND)>;

BOOL CALLBACK VisitWindow(HWND window, LPARAM visitor) {
  return (*reinterpret_cast<const WindowVisitor*>(visitor))(window) ? TRUE : FALSE;
}

// Shows `visit` the top-level windows (parent null) or the parent's descendants, until it
// returns false. The system calls back with its own calling convention (stdcall on 32-bit
// Windows), which a lambda's function pointer does not have: hence the one callback above.
void ForEachWindow(HWND parent, const WindowVisitor& visit) {
  const auto state = reinterpret_cast<LPARAM>(&visit);
  if (parent == nullptr)
    EnumWindows(VisitWindow, state);
  else
    EnumChildWindows(parent, VisitWindow, state);
}

HWND FindById(HWND parent, int id) {
  HWND found = nullptr;
  ForEachWindow(parent, [&](HWND child) {
    if (GetDlgCtrlID(child) != id) return true;
    found = child;
    return false;
  });
  return found;
}

HWND Control(const std::string& name) {
  const auto known = kControls.find(name);
  if (known == kControls.end()) throw StepFailed("no control named " + name);
  HWND control = FindById(RequireMainWindow(), known->second);
  if (control == nullptr) throw StepFailed("cannot find " + name);
  return control;
}

// The edit part of a combo box, or the control itself.
HWND TypingTarget(HWND control) {
  HWND edit = FindWindowExA(control, nullptr, "Edit", nullptr);
  return edit != nullptr ? edit : control;
}

// A message or error box of the wizard, if one is up.
HWND WizardBox() {
  HWND box = FindWindowA("#32770", kBoxCaption);
  return box != nullptr && IsWindowVisible(box) ? box : nullptr;
}

std::string AnswerBox(HWND box) {
  const std::string text = TextOf(GetDlgItem(box, 0xFFFF));
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
  return text;
}

// Set by the steps that open the file dialog themselves.
bool openDialogExpected = false;
// The caption of a dialog that the step itself waits for, which is then no surprise.
std::string expectedDialogCaption;

// A visible dialog that the step does not expect, or null.
HWND CandidateDialog() {
  HWND found = nullptr;
  ForEachWindow(nullptr, [&](HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") != 0 || !IsWindowVisible(window)) return true;
    if (openDialogExpected && TextOf(window) == kOpenDialogCaption) return true;
    if (!expectedDialogCaption.empty() && TextOf(window) == expectedDialogCaption) return true;
    found = window;
    return false;
  });
  return found;
}

// Any dialog on the screen that the step does not expect: a box of the wizard, a crash or
// runtime report, a message of the file dialog. Null when there is none. A dialog seen only
// while it goes away (the file dialog closing answers with an empty caption) does not count:
// it must still be there a moment later.
HWND UnexpectedDialog() {
  HWND candidate = CandidateDialog();
  if (candidate == nullptr) return nullptr;
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  return CandidateDialog() == candidate ? candidate : nullptr;
}

// Describes an unexpected dialog (its caption and texts) and answers it with OK.
std::string AnswerUnexpected(HWND dialog) {
  std::string texts = "\"" + TextOf(dialog) + "\"";
  ForEachWindow(dialog, [&](HWND child) {
    char className[16] = {};
    GetClassNameA(child, className, sizeof className);
    const std::string text = TextOf(child);
    if (lstrcmpiA(className, "Static") == 0 && !text.empty()) texts += " " + text;
    return true;
  });
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  return texts;
}

// Waits until `done` holds; a box the step does not expect ends the wait with its text.
void WaitFor(const std::string& what, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (HWND box = UnexpectedDialog())
      throw StepFailed("unexpected dialog while waiting for " + what + ": " + AnswerUnexpected(box));
    if (done()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  throw StepFailed("timed out waiting for " + what);
}

int ActivePage() {
  HWND main = RequireMainWindow();
  for (int page = 0; page < 5; ++page) {
    HWND marker = FindById(main, kPageMarkers[page]);
    if (marker != nullptr && IsWindowVisible(marker)) return page;
  }
  return -1;
}

void Press(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

void WaitForPage(int page) {
  WaitFor("page " + std::to_string(page), [&] { return ActivePage() == page; });
}

void Expect(bool condition, const std::string& failure) {
  if (!condition) throw StepFailed(failure);
}

void ExpectEqual(const std::string& actual, const std::string& expected, const std::string& what) {
  Expect(actual == expected, what + ": expected \"" + expected + "\", found \"" + actual + "\"");
}

std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    items.push_back(Narrow(text));
  }
  return items;
}

// Reads list view texts with a buffer inside the wizard's process, where the control writes.
class RemoteListReader {
 public:
  explicit RemoteListReader(HWND list) : list_(list) {
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_ == nullptr) throw StepFailed("cannot open the wizard's process");
    memory_ = VirtualAllocEx(process_, nullptr, kSize, MEM_COMMIT, PAGE_READWRITE);
    if (memory_ == nullptr) {
      CloseHandle(process_);
      throw StepFailed("cannot reserve memory in the wizard's process");
    }
  }
  ~RemoteListReader() {
    VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
    CloseHandle(process_);
  }
  RemoteListReader(const RemoteListReader&) = delete;
  RemoteListReader& operator=(const RemoteListReader&) = delete;

  std::string Text(int row, int column) {
    auto* remoteItem = static_cast<char*>(memory_);
    char* remoteText = remoteItem + sizeof(LVITEMA);
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = remoteText;
    item.cchTextMax = static_cast<int>(kSize - sizeof(LVITEMA));
    WriteProcessMemory(process_, remoteItem, &item, sizeof item, nullptr);
    const LRESULT length = SendMessageA(list_, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remoteItem));
    std::string text(static_cast<std::size_t>(length), '\0');
    ReadProcessMemory(process_, remoteText, text.data(), text.size(), nullptr);
    return text;
  }

 private:
  static constexpr SIZE_T kSize = 4096;
  HWND list_;
  HANDLE process_ = nullptr;
  void* memory_ = nullptr;
};

// The file list as shown: Name and Folder of every row; the path is their concatenation.
std::vector<std::string> ShownRows() {
  HWND list = Control("ListView");
  const LRESULT rows = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
  RemoteListReader reader(list);
  std::vector<std::string> paths;
  for (int row = 0; row < rows; ++row) paths.push_back(reader.Text(row, 1) + reader.Text(row, 0));
  return paths;
}

std::string Join(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : " | ") + text;
  return joined;
}

// ---- the steps ----

void WaitShown(const std::string& caption) {
  WaitFor("the wizard's window", [] { return MainWindow() != nullptr; });
  ExpectEqual(TextOf(RequireMainWindow()), caption, "window caption");
}

void Type(const std::string& name, const std::string& text) {
  HWND target = TypingTarget(Control(name));
  for (char character : text) {
    SendMessageA(target, WM_CHAR, static_cast<unsigned char>(character), 1);
    if (HWND box = UnexpectedDialog()) throw StepFailed("unexpected dialog while typing: " + AnswerUnexpected(box));
  }
}

// Waits for a message or error box of the wizard and checks its text; leaves it up.
void ExpectBox(const std::string& message) {
  HWND box = nullptr;
  const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  while ((box = WizardBox()) == nullptr) {
    if (std::chrono::steady_clock::now() > deadline) throw StepFailed("no box appeared");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ExpectEqual(TextOf(GetDlgItem(box, 0xFFFF)), message, "box text");
}

void AnswerTheBox() {
  HWND box = WizardBox();
  Expect(box != nullptr, "no box to answer");
  AnswerBox(box);
  const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  while (WizardBox() == box) {
    if (std::chrono::steady_clock::now() > deadline) throw StepFailed("the box stays up");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Pick(const std::string& name, int index) {
  HWND combo = Control(name);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // Setting the selection does not notify; the author's pick does.
  SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

HWND OpenDialogFileBox(HWND dialog) {
  HWND edit = nullptr;
  ForEachWindow(dialog, [&](HWND child) {
    char className[16] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Edit") != 0 || !IsWindowVisible(child)) return true;
    edit = child;
    return false;
  });
  return edit;
}

HWND OpenDialog() {
  HWND dialog = FindWindowA("#32770", kOpenDialogCaption);
  return dialog != nullptr && IsWindowVisible(dialog) ? dialog : nullptr;
}

// Presses Add and types the file name text into the open dialog; leaves the dialog up.
void OpenAddDialog(const std::string& fileNameText) {
  Press(Control("AddButton"));
  WaitFor("the open dialog", [] {
    HWND dialog = OpenDialog();
    return dialog != nullptr && OpenDialogFileBox(dialog) != nullptr;
  });
  const std::wstring text = Widen(fileNameText);
  SendMessageW(OpenDialogFileBox(OpenDialog()), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Presses OK in the open dialog and waits for the file list to hold `expectedRows` rows.
void ConfirmAddDialog(int expectedRows) {
  HWND dialog = OpenDialog();
  Expect(dialog != nullptr, "the open dialog is not up");
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  WaitFor("the open dialog to close", [] { return OpenDialog() == nullptr; });
  WaitFor(std::to_string(expectedRows) + " rows",
          [&] { return SendMessageA(Control("ListView"), LVM_GETITEMCOUNT, 0, 0) == expectedRows; });
}

void Create() {
  Press(Control("NextButton"));
  // The build runs inside the click: it is over when the buttons are back and the panel gone.
  WaitFor("the build to end", [] {
    return IsWindowEnabled(Control("NextButton")) && IsWindowEnabled(Control("BackButton")) &&
           !IsWindowVisible(Control("ProgressPanel"));
  });
}

// Asks `window` to close and waits for its program to end with exit code 0.
void CloseAndWait(HWND window, const std::string& what) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == nullptr) throw StepFailed("cannot open the process of " + what);
  PostMessageA(window, WM_CLOSE, 0, 0);
  const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  DWORD waited = WAIT_TIMEOUT;
  while ((waited = WaitForSingleObject(process, 20)) == WAIT_TIMEOUT && std::chrono::steady_clock::now() < deadline) {
    if (HWND box = UnexpectedDialog()) {
      CloseHandle(process);
      throw StepFailed("unexpected dialog while closing: " + AnswerUnexpected(box));
    }
  }
  DWORD exitCode = 1;
  GetExitCodeProcess(process, &exitCode);
  CloseHandle(process);
  Expect(waited == WAIT_OBJECT_0, what + " did not end");
  Expect(exitCode == 0, what + " ended with " + std::to_string(exitCode));
}

void Close() { CloseAndWait(RequireMainWindow(), "the wizard"); }

// Ends the program of `window` without letting it clean up, and waits until it is gone.
void KillAndWait(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
  if (process == nullptr) throw StepFailed("cannot open the process to end it");
  const bool ended = TerminateProcess(process, 9) && WaitForSingleObject(process, 30000) == WAIT_OBJECT_0;
  CloseHandle(process);
  Expect(ended, "the program did not end");
}

// ---- a started Leafbook ----

constexpr const char* kViewerClass = "VelloraLeafbook";
constexpr const char* kSplashClass = "VelloraLeafbookSplash";
// The small window with the book's commands, when the pages are shown in the default browser.
constexpr const char* kCommandsClass = "VelloraLeafbookCommands";

std::vector<HWND> VisibleWindows(const char* className, const std::string& caption = {}) {
  std::vector<HWND> found;
  ForEachWindow(nullptr, [&](HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, className) == 0 && IsWindowVisible(window) && (caption.empty() || TextOf(window) == caption))
      found.push_back(window);
    return true;
  });
  return found;
}

// The book's window captioned `caption`, or its commands window when it shows its pages in the
// default browser; null when there is neither.
HWND FindBookWindow(const std::string& caption) {
  for (const char* className : {kViewerClass, kCommandsClass}) {
    const std::vector<HWND> windows = VisibleWindows(className, caption);
    if (!windows.empty()) return windows.front();
  }
  return nullptr;
}

HWND BookWindow(const std::string& caption) {
  HWND window = FindBookWindow(caption);
  if (window == nullptr) throw StepFailed("no book window captioned \"" + caption + "\"");
  return window;
}

void ViewerCommand(const std::string& caption, const std::string& command) {
  const std::map<std::string, int> commands = {{"home", IDM_HOME},       {"back", IDM_BACK},
                                               {"forward", IDM_FORWARD}, {"refresh", IDM_REFRESH},
                                               {"search", IDM_SEARCH},   {"contents", IDM_CONTENTS}};
  const auto known = commands.find(command);
  if (known == commands.end()) throw StepFailed("no viewer command " + command);
  PostMessageA(BookWindow(caption), WM_COMMAND, MAKEWPARAM(known->second, 0), 0);
}

void ViewerAbout(const std::vector<std::string>& texts) {
  const std::string& caption = texts[0];
  expectedDialogCaption = "About " + texts[1];
  PostMessageA(BookWindow(caption), WM_COMMAND, MAKEWPARAM(IDM_ABOUT, 0), 0);
  HWND box = nullptr;
  WaitFor("the About box", [&] {
    box = FindWindowA("#32770", expectedDialogCaption.c_str());
    return box != nullptr && IsWindowVisible(box);
  });
  const int controls[] = {IDC_ABOUT_PRODUCT, IDC_ABOUT_VERSION, IDC_ABOUT_TEXT, IDC_ABOUT_BRAND_INFO,
                          IDC_ABOUT_BRAND_NAME};
  const char* names[] = {"product", "version", "About text", "brand info", "brand name"};
  for (std::size_t index = 0; index < 5; ++index)
    ExpectEqual(TextOf(GetDlgItem(box, controls[index])), texts[index + 1], names[index]);
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
  WaitFor("the About box to close", [&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

void ViewerDamaged(const std::string& text) {
  expectedDialogCaption = "Leafbook";
  HWND box = nullptr;
  WaitFor("the damaged-book box", [&] {
    box = FindWindowA("#32770", "Leafbook");
    return box != nullptr && IsWindowVisible(box);
  });
  ExpectEqual(AnswerBox(box), text, "box text");
}

void VerifyLeafbook(const std::string& path, const std::string& product, const std::vector<std::string>& entries) {
  package::FileSource source(path);
  package::LeafbookReader reader(source, path);
  ExpectEqual(reader.Header().Text(package::HeaderText::ProductName), product, "ProductName");
  std::vector<std::string> paths;
  for (std::size_t index = 0; index < reader.Entries().size(); ++index) {
    paths.push_back(reader.Entries()[index].Path);
    reader.Extract(index);  // expands and checks the payload
  }
  ExpectEqual(Join(paths), Join(entries), "entries");
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) throw StepFailed("no step given");
  const std::string& step = args[0];
  auto arg = [&](std::size_t index) -> const std::string& {
    if (index >= args.size()) throw StepFailed(step + ": missing argument");
    return args[index];
  };
  auto rest = [&](std::size_t from) {
    return std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(std::min(from, args.size())),
                                    args.end());
  };

  if (step == "wait-shown") {
    WaitShown(arg(1));
  } else if (step == "expect-page") {
    Expect(ActivePage() == std::stoi(arg(1)), "active page is " + std::to_string(ActivePage()));
  } else if (step == "next" || step == "back") {
    Press(Control(step == "next" ? "NextButton" : "BackButton"));
    WaitForPage(std::stoi(arg(1)));
  } else if (step == "press") {
    Press(Control(arg(1)));
  } else if (step == "expect-box") {
    ExpectBox(arg(1));
    return 0;  // the box stays up for the next step
  } else if (step == "answer-box") {
    AnswerTheBox();
  } else if (step == "type") {
    Type(arg(1), arg(2));
  } else if (step == "expect-text") {
    ExpectEqual(TextOf(Control(arg(1))), arg(2), arg(1));
  } else if (step == "expect-enabled") {
    Expect((IsWindowEnabled(Control(arg(1))) != FALSE) == (arg(2) == "1"), arg(1) + " enabled is not " + arg(2));
  } else if (step == "expect-items") {
    ExpectEqual(Join(ComboItems(Control(arg(1)))), Join(rest(2)), arg(1) + " entries");
  } else if (step == "expect-item-set") {
    std::vector<std::string> shown = ComboItems(Control(arg(1)));
    std::vector<std::string> expected = rest(2);
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    ExpectEqual(Join(shown), Join(expected), arg(1) + " entries in any order");
  } else if (step == "expect-rows") {
    ExpectEqual(Join(ShownRows()), Join(rest(1)), "file list");
  } else if (step == "pick") {
    Pick(arg(1), std::stoi(arg(2)));
  } else if (step == "open-add-dialog") {
    openDialogExpected = true;
    OpenAddDialog(arg(1));
  } else if (step == "confirm-add-dialog") {
    openDialogExpected = true;  // until it closes
    ConfirmAddDialog(std::stoi(arg(1)));
  } else if (step == "create") {
    Create();
  } else if (step == "close") {
    Close();
  } else if (step == "verify-leafbook") {
    VerifyLeafbook(arg(1), arg(2), rest(3));
  } else if (step == "viewer-wait") {
    WaitFor("the book's window", [&] { return FindBookWindow(arg(1)) != nullptr; });
  } else if (step == "viewer-count") {
    WaitFor(arg(1) + " book windows", [&] { return VisibleWindows(kViewerClass).size() == std::stoul(arg(1)); });
  } else if (step == "viewer-splash") {
    WaitFor("the splash", [] { return !VisibleWindows(kSplashClass).empty(); });
    HWND splash = VisibleWindows(kSplashClass).front();
    RECT client;
    GetClientRect(splash, &client);
    ExpectEqual(std::to_string(client.right) + "x" + std::to_string(client.bottom), arg(1) + "x" + arg(2),
                "splash size");
    POINT origin = {0, 0};
    ClientToScreen(splash, &origin);
    std::printf("%ld %ld\n", static_cast<long>(origin.x), static_cast<long>(origin.y));
  } else if (step == "viewer-command") {
    ViewerCommand(arg(1), arg(2));
  } else if (step == "viewer-about") {
    arg(6);
    ViewerAbout(rest(1));
  } else if (step == "viewer-close") {
    CloseAndWait(BookWindow(arg(1)), "the Leafbook");
  } else if (step == "viewer-kill") {
    KillAndWait(BookWindow(arg(1)));
  } else if (step == "viewer-damaged") {
    ViewerDamaged(arg(1));
  } else {
    throw StepFailed("unknown step " + step);
  }
  if (HWND box = UnexpectedDialog()) throw StepFailed("unexpected dialog after " + step + ": " + AnswerUnexpected(box));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return Run(args);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "driver %s: FAILED: %s\n", args.empty() ? "" : args[0].c_str(), error.what());
    return 1;
  }
}
