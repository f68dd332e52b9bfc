// The book's window and its browser host under Wine, where the control exists but has no HTML
// engine: the keyboard focus after activation, the engine's window-opening keys swallowed,
// zoom commands reaching the control and remembered, the navigation events answered as the
// engine would raise them (called directly: no page can be loaded to raise them), and a
// document entry handed to the default program for its type.
#include <windows.h>

#include <exdispid.h>
#include <gtest/gtest.h>
#include <mshtmdid.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/leafbook_bytes.h"
#include "tests/viewer/win32/test_book.h"
#include "viewer/win32/browser_host.h"
#include "viewer/win32/document_opener.h"
#include "viewer/win32/main_window.h"
#include "viewer/win32/request_log.h"
#include "viewer/win32/resource_ids.h"

namespace viewer::win32 {
namespace {

constexpr char kStoreKey[] = "Software\\Vellora\\Leafbooks\\Window Test";

void PumpMessages(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  MSG message;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

std::string TextOfFile(const std::wstring& path) {
  std::ifstream file(path.c_str(), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::wstring TestFolder() {
  wchar_t temporary[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temporary);
  std::wstring folder = std::wstring(temporary) + L"viewer-window-test\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

// Holds Ctrl (and nothing else) down in this thread's keyboard state, as the message loop
// sees it while the reader presses a Ctrl key.
class CtrlHeld {
 public:
  CtrlHeld() {
    GetKeyboardState(saved_);
    BYTE state[256] = {};
    state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
    SetKeyboardState(state);
  }
  ~CtrlHeld() { SetKeyboardState(saved_); }
  CtrlHeld(const CtrlHeld&) = delete;
  CtrlHeld& operator=(const CtrlHeld&) = delete;

 private:
  BYTE saved_[256] = {};
};

// Counts, in the int that `counter` points to, the windows of this process that are visible
// and have no owner. A function of its own: EnumWindows calls back with the system's calling
// convention, which a lambda does not have on 32-bit Windows.
BOOL CALLBACK CountTopLevelWindow(HWND window, LPARAM counter) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr)
    ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

// The book's window, and any window an engine key would open.
int TopLevelWindows() {
  int count = 0;
  EnumWindows(CountTopLevelWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

class ViewerWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    log_ = TestFolder() + L"requests.log";
    DeleteFileW(log_.c_str());
    SetEnvironmentVariableW(L"VELLORA_VIEWER_LOG", log_.c_str());
    OpenRequestLog();
  }
  static void TearDownTestSuite() {
    CloseRequestLog();
    DeleteFileW(log_.c_str());
    RemoveDirectoryW(TestFolder().c_str());
    OleUninitialize();
  }

  void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kStoreKey); }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kStoreKey); }

  static std::string Log() { return TextOfFile(log_); }

  // Makes `window`, shows it without a splash and activates it, as the viewer starts.
  static void OpenWindow(MainWindow& window) {
    HRESULT result = S_OK;
    ASSERT_TRUE(window.Create(result)) << std::hex << result;
    window.Show(nullptr);
    window.Activate();
    PumpMessages(300);
  }

  static std::wstring log_;
  static BookSpec Spec() {
    BookSpec spec;
    spec.files = {{"C:\\Book\\index.htm", ToBytes("<html><body>Home</body></html>")},
                  {"C:\\Book\\docs\\guide.pdf", ToBytes("%PDF-1.4\n% a stand-in document\n%%EOF\n")},
                  {"C:\\Book\\setup.exe", ToBytes("MZ")}};
    return spec;
  }

  TestBook testBook_{Spec()};
  Book& book_ = testBook_.Opened();
  ReaderStore store_{kStoreKey};
};

std::wstring ViewerWindowTest::log_;

TEST_F(ViewerWindowTest, AfterActivationTheFocusIsInsideTheControlsWindows) {
  MainWindow window(GetModuleHandleW(nullptr), book_, store_);
  ASSERT_NO_FATAL_FAILURE(OpenWindow(window));
  HWND focus = GetFocus();
  ASSERT_NE(focus, nullptr);
  EXPECT_NE(focus, window.Handle()) << "the frame window kept the focus";
  EXPECT_TRUE(IsChild(window.Handle(), focus));

  // Away and back, as Alt+Tab does: the frame does not take the focus back.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  SetActiveWindow(other);
  PumpMessages(200);
  SetForegroundWindow(window.Handle());
  SetActiveWindow(window.Handle());
  PumpMessages(300);
  focus = GetFocus();
  EXPECT_NE(focus, window.Handle());
  EXPECT_TRUE(IsChild(window.Handle(), focus));
  DestroyWindow(other);
}

TEST_F(ViewerWindowTest, TheEnginesWindowKeysOpenNothingAndZoomKeysReachTheControl) {
  MainWindow window(GetModuleHandleW(nullptr), book_, store_);
  ASSERT_NO_FATAL_FAILURE(OpenWindow(window));
  const int windowsBefore = TopLevelWindows();
  CtrlHeld ctrl;
  HWND focus = GetFocus() != nullptr ? GetFocus() : window.Handle();
  for (const WPARAM key : {WPARAM{'N'}, WPARAM{'O'}, WPARAM{'L'}}) {
    MSG message = {focus, WM_KEYDOWN, key, 0, GetTickCount(), {}};
    EXPECT_TRUE(window.HandleKey(message)) << static_cast<char>(key);
  }
  PumpMessages(300);
  EXPECT_EQ(TopLevelWindows(), windowsBefore);

  const struct {
    WPARAM key;
    int zoom;
  } steps[] = {{VK_OEM_PLUS, 110}, {VK_ADD, 125}, {VK_OEM_MINUS, 110}, {'0', 100}, {VK_SUBTRACT, 90}};
  for (const auto& step : steps) {
    MSG message = {focus, WM_KEYDOWN, step.key, 0, GetTickCount(), {}};
    EXPECT_TRUE(window.HandleKey(message));
    EXPECT_EQ(window.Zoom(), step.zoom);
    EXPECT_NE(Log().find(" zoom " + std::to_string(step.zoom) + " 0x"), std::string::npos) << Log();
  }
  // Ctrl+wheel: one notch up.
  MSG wheel = {focus, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), 0, GetTickCount(), {}};
  EXPECT_TRUE(window.HandleKey(wheel));
  EXPECT_EQ(window.Zoom(), 100);
  // Remembered for the publication: the next window starts there.
  SendMessageW(window.Handle(), WM_COMMAND, IDM_ZOOM_IN, 0);
  EXPECT_EQ(store_.LoadZoom(), 110);
  EXPECT_EQ(MainWindow(GetModuleHandleW(nullptr), book_, store_).Zoom(), 110);
}

// Records what the host passes on, as the book's window would act on it.
class RecordedEvents : public IBrowserEvents {
 public:
  void HistoryChanged(bool, bool) override {}
  void OpenOutside(const wchar_t* address) override { outside.emplace_back(address); }
  void OpenDocument(std::size_t entry) override { documents.push_back(entry); }
  bool ShowPageMenu(DWORD, POINT) override { return false; }

  std::vector<std::wstring> outside;
  std::vector<std::size_t> documents;
};

class BrowserEventsTest : public ViewerWindowTest {
 protected:
  void SetUp() override {
    ViewerWindowTest::SetUp();
    parent_ = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    const RECT area = {0, 0, 400, 300};
    ASSERT_EQ(host_.Create(parent_, area, book_.Names(), events_), S_OK);
  }
  void TearDown() override {
    host_.Destroy();
    DestroyWindow(parent_);
    ViewerWindowTest::TearDown();
  }

  // Raises NewWindow3 for `url` at `host`; the window the host gives the engine, or null
  // when it cancels.
  static IDispatch* NewWindow(BrowserHost& host, const wchar_t* url, bool& cancelled) {
    IDispatch* window = nullptr;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT arguments[5];
    for (VARIANT& argument : arguments) VariantInit(&argument);
    arguments[4].vt = VT_BYREF | VT_DISPATCH;
    arguments[4].ppdispVal = &window;
    arguments[3].vt = VT_BYREF | VT_BOOL;
    arguments[3].pboolVal = &cancel;
    arguments[2].vt = VT_I4;
    arguments[1].vt = VT_BSTR;
    arguments[1].bstrVal = SysAllocString(L"leafbook://book/index.htm");
    arguments[0].vt = VT_BSTR;
    arguments[0].bstrVal = SysAllocString(url);
    DISPPARAMS parameters = {arguments, nullptr, 5, 0};
    host.Invoke(DISPID_NEWWINDOW3, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    SysFreeString(arguments[1].bstrVal);
    SysFreeString(arguments[0].bstrVal);
    cancelled = cancel != VARIANT_FALSE;
    return window;
  }

  // Raises BeforeNavigate2 for `url` in `browser` (the window's or a frame's); true when the
  // host cancelled it.
  bool BeforeNavigate(IDispatch* browser, const wchar_t* url) {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT address;
    VariantInit(&address);
    address.vt = VT_BSTR;
    address.bstrVal = SysAllocString(url);
    VARIANT arguments[7];
    for (VARIANT& argument : arguments) VariantInit(&argument);
    arguments[6].vt = VT_DISPATCH;
    arguments[6].pdispVal = browser;
    arguments[5].vt = VT_BYREF | VT_VARIANT;
    arguments[5].pvarVal = &address;
    arguments[0].vt = VT_BYREF | VT_BOOL;
    arguments[0].pboolVal = &cancel;
    DISPPARAMS parameters = {arguments, nullptr, 7, 0};
    host_.Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    VariantClear(&address);
    return cancel != VARIANT_FALSE;
  }

  HWND parent_ = nullptr;
  RecordedEvents events_;
  BrowserHost host_;
};

TEST_F(BrowserEventsTest, OnlyTheWindowsWebNavigationsReachTheDefaultBrowser) {
  IDispatch* window = host_.Browser();
  ASSERT_NE(window, nullptr);
  // A second control stands for a frame's browser.
  RecordedEvents otherEvents;
  BrowserHost other;
  const RECT area = {0, 0, 100, 100};
  ASSERT_EQ(other.Create(parent_, area, book_.Names(), otherEvents), S_OK);
  IDispatch* frame = other.Browser();

  EXPECT_FALSE(BeforeNavigate(frame, L"https://video.example.com/embed/1"));
  EXPECT_TRUE(BeforeNavigate(window, L"https://www.example.com/"));
  // The browser is started only once the event has returned to the engine.
  EXPECT_TRUE(events_.outside.empty());
  host_.RunDeferred();
  ASSERT_EQ(events_.outside.size(), 1U) << "a frame's video left the book, or the window's link did not";
  EXPECT_EQ(events_.outside[0], L"https://www.example.com/");
  EXPECT_TRUE(BeforeNavigate(frame, L"mailto:reader@example.com"));
  host_.RunDeferred();
  EXPECT_EQ(events_.outside.size(), 2U);
  // A document from the window goes to its program; a program is refused, the window shows
  // the page saying so.
  EXPECT_TRUE(BeforeNavigate(window, L"leafbook://book/docs/guide.pdf"));
  EXPECT_TRUE(events_.documents.empty());
  host_.RunDeferred();
  ASSERT_EQ(events_.documents.size(), 1U);
  EXPECT_EQ(events_.documents[0], 1U);
  EXPECT_TRUE(BeforeNavigate(window, L"leafbook://book/setup.exe"));
  EXPECT_NE(Log().find(" refused leafbook://book/:refused?setup.exe"), std::string::npos) << Log();
  host_.RunDeferred();
  EXPECT_FALSE(BeforeNavigate(window, L"leafbook://book/index.htm"));
  EXPECT_EQ(events_.outside.size(), 2U);
  other.Destroy();
}

// Every scheme that is neither the book's nor web nor mail (nor the engine's own) is cancelled
// where it would reach a handler of the system, and nothing is opened instead.
TEST_F(BrowserEventsTest, OtherSchemesAreCancelledInTheWindowAndInFrames) {
  RecordedEvents otherEvents;
  BrowserHost other;
  const RECT area = {0, 0, 100, 100};
  ASSERT_EQ(other.Create(parent_, area, book_.Names(), otherEvents), S_OK);
  for (IDispatch* browser : {static_cast<IDispatch*>(host_.Browser()), static_cast<IDispatch*>(other.Browser())}) {
    for (const wchar_t* url : {L"ms-msdt:/id PCWDiagnostic /skip force", L"search-ms:query=x",
                               L"ms-word:ofe|u|https://example.com/a.docx", L"file:///C:/Windows/notepad.exe"}) {
      EXPECT_TRUE(BeforeNavigate(browser, url));
    }
    EXPECT_FALSE(BeforeNavigate(browser, L"about:blank"));
  }
  host_.RunDeferred();
  EXPECT_TRUE(events_.outside.empty());
  EXPECT_TRUE(events_.documents.empty());
  EXPECT_NE(Log().find(" blocked ms-msdt:/id PCWDiagnostic /skip force"), std::string::npos) << Log();
  other.Destroy();
}

// A popup is no window of its own: the engine gets none (a popup's window.close() would
// otherwise close the book), and the book's window goes to the address instead, routed as its
// own navigation. A page's window.close() leaves the book open.
TEST_F(BrowserEventsTest, APopupIsCarriedOutInTheBooksWindowAndAPageCannotCloseIt) {
  bool cancelled = false;
  EXPECT_EQ(NewWindow(host_, L"leafbook://book/index.htm", cancelled), nullptr);
  EXPECT_TRUE(cancelled);
  EXPECT_NE(Log().find(" new-window leafbook://book/index.htm"), std::string::npos) << Log();
  // The engine under Wine fails every navigation; the failure shows the window went there.
  host_.RunDeferred();
  for (int tries = 0; tries < 60 && Log().find(" navigate-error leafbook://book/index.htm") == std::string::npos;
       ++tries)
    PumpMessages(50);
  EXPECT_NE(Log().find(" navigate-error leafbook://book/index.htm"), std::string::npos)
      << "the book's window was not sent to the popup's page: " << Log();

  cancelled = false;
  EXPECT_EQ(NewWindow(host_, L"file:///C:/Windows/notepad.exe", cancelled), nullptr);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(Log().find(" new-window file:"), std::string::npos) << Log();

  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT arguments[2];
  for (VARIANT& argument : arguments) VariantInit(&argument);
  arguments[1].vt = VT_BOOL;
  arguments[1].boolVal = VARIANT_FALSE;  // not a child window
  arguments[0].vt = VT_BYREF | VT_BOOL;
  arguments[0].pboolVal = &cancel;
  DISPPARAMS parameters = {arguments, nullptr, 2, 0};
  host_.Invoke(DISPID_WINDOWCLOSING, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
  EXPECT_EQ(cancel, VARIANT_TRUE);
  PumpMessages(100);
  EXPECT_TRUE(IsWindow(parent_));
}

// The engine asks its host what to download: pictures, videos and sounds, never a control.
TEST_F(BrowserEventsTest, TheEngineDownloadsMediaButNoControls) {
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  ASSERT_EQ(host_.Invoke(DISPID_AMBIENT_DLCONTROL, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
            S_OK);
  ASSERT_EQ(result.vt, VT_I4);
  const long wanted = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS | DLCTL_NO_DLACTIVEXCTLS;
  EXPECT_EQ(result.lVal, wanted);
}

TEST_F(BrowserEventsTest, ScriptErrorsAreAnsweredQuietlyAndScriptsGoOn) {
  IOleCommandTarget* target = nullptr;
  ASSERT_EQ(host_.QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&target)), S_OK);
  const GUID docHostCommands = {0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(target->Exec(&docHostCommands, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, &result), S_OK);
  EXPECT_EQ(result.vt, VT_BOOL);
  EXPECT_EQ(result.boolVal, VARIANT_TRUE);
  // Everything else is the engine's.
  EXPECT_EQ(target->Exec(&docHostCommands, OLECMDID_PRINT, 0, nullptr, nullptr), OLECMDERR_E_NOTSUPPORTED);
  EXPECT_EQ(target->Exec(nullptr, OLECMDID_PRINT, 0, nullptr, nullptr), OLECMDERR_E_UNKNOWNGROUP);
  target->Release();
}

// The value under this program's file name that puts the engine in standards mode, or -1.
long BrowserEmulation() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const wchar_t* name = wcsrchr(path, L'\\') + 1;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LSTATUS status = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION",
      name, RRF_RT_REG_DWORD, nullptr, &value, &size);
  return status == ERROR_SUCCESS ? static_cast<long>(value) : -1;
}

void SetBrowserEmulation(long value) {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const wchar_t* name = wcsrchr(path, L'\\') + 1;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER,
                            L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION",
                            0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  if (value < 0) {
    RegDeleteValueW(key, name);
  } else {
    const auto data = static_cast<DWORD>(value);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  }
  RegCloseKey(key);
}

// The engine's standards mode value is the book's only while it runs: made when absent, taken
// back when the last book of the same file name ends (also by the next run of a book that
// ended without taking it back), and a value the reader set is never touched.
TEST_F(ViewerWindowTest, TheStandardsModeValueIsMadeWhenAbsentAndTakenBackByTheLastBookOfItsName) {
  SetBrowserEmulation(-1);
  {
    const StandardsModeSetting setting(store_);
    EXPECT_EQ(BrowserEmulation(), 11000);
  }
  EXPECT_EQ(BrowserEmulation(), -1);

  // Two books of the same file name: the one that made the value leaves it while the other
  // runs; its next run, alone, takes it back.
  const ReaderStore otherBook("Software\\Vellora\\Leafbooks\\Window Test\\Other");
  auto first = std::make_unique<StandardsModeSetting>(store_);
  auto second = std::make_unique<StandardsModeSetting>(otherBook);
  first.reset();
  EXPECT_EQ(BrowserEmulation(), 11000);
  second.reset();
  EXPECT_EQ(BrowserEmulation(), 11000);
  { const StandardsModeSetting again(store_); }
  EXPECT_EQ(BrowserEmulation(), -1);

  // The reader's own value stays as it is.
  SetBrowserEmulation(10001);
  { const StandardsModeSetting setting(store_); }
  EXPECT_EQ(BrowserEmulation(), 10001);
  SetBrowserEmulation(-1);
}

// A stand-in program for ".pdf" in the prefix's file types, which copies the file it is given;
// the type's program before it is put back. (Wine's merged view of the classes does not let a
// user's own ".pdf" in HKEY_CURRENT_USER\Software\Classes override the prefix's.)
class PdfAssociation {
 public:
  explicit PdfAssociation(const std::wstring& copy) {
    wchar_t previous[256] = {};
    LONG size = sizeof previous;
    if (RegQueryValueW(HKEY_CLASSES_ROOT, L".pdf", previous, &size) == ERROR_SUCCESS) previous_ = previous;
    Set(L".pdf", L"VelloraTest.Document");
    Set(L"VelloraTest.Document\\shell\\open\\command",
        L"C:\\windows\\system32\\cmd.exe /c copy /y \"%1\" \"" + copy + L"\"");
  }
  ~PdfAssociation() {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"VelloraTest.Document");
    if (previous_.empty())
      RegDeleteTreeW(HKEY_CLASSES_ROOT, L".pdf");
    else
      Set(L".pdf", previous_);
  }
  PdfAssociation(const PdfAssociation&) = delete;
  PdfAssociation& operator=(const PdfAssociation&) = delete;

 private:
  static void Set(const std::wstring& key, const std::wstring& value) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
  }

  std::wstring previous_;
};

TEST_F(ViewerWindowTest, ADocumentEntryReachesTheDefaultProgramForItsType) {
  const std::wstring copy = TestFolder() + L"opened.pdf";
  DeleteFileW(copy.c_str());
  const PdfAssociation association(copy);
  std::string written;
  {
    DocumentOpener opener;
    std::string problem;
    ASSERT_TRUE(opener.Open(nullptr, book_, 1, problem)) << problem;
    const Bytes& entry = testBook_.EntryBytes(1);
    for (int tries = 0; tries < 200 && TextOfFile(copy).size() != entry.size(); ++tries) Sleep(50);
    Sleep(500);  // the stand-in program ends
    const std::string log = Log();
    const std::size_t line = log.rfind(" document-open ");
    ASSERT_NE(line, std::string::npos) << log;
    written = log.substr(line + 15, log.find('\n', line) - line - 15);
    while (!written.empty() && (written.back() == '\r' || written.back() == '\n')) written.pop_back();
    EXPECT_NE(written.find("vellora-leafbook-"), std::string::npos) << written;
    EXPECT_EQ(written.substr(written.size() - 12), "\\1\\guide.pdf");
    // Marked as coming from the internet before its program got it (this test program's own
    // file carries no mark): Office's Protected View and SmartScreen see where it came from.
    const std::string mark = TextOfFile(std::wstring(written.begin(), written.end()) + L":Zone.Identifier");
    EXPECT_EQ(mark, "[ZoneTransfer]\r\nZoneId=3\r\n");
  }
  const Bytes& entry = testBook_.EntryBytes(1);
  EXPECT_EQ(TextOfFile(copy), std::string(entry.begin(), entry.end()));
  // The private folder goes with the opener, wholly.
  const std::string folder = written.substr(0, written.size() - 12);
  EXPECT_EQ(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES) << folder;
  DeleteFileW(copy.c_str());
}

}  // namespace
}  // namespace viewer::win32
