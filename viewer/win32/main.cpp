// The viewer stub "extractor.sys": the head of every Leafbook. It reads the book appended to
// its own file and shows it: the splash picture, then the window with the book's pages in the
// system's browser control, served from memory through our own scheme.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "viewer/bitmap.h"
#include "viewer/book.h"
#include "viewer/command_line.h"
#include "viewer/pages.h"
#include "viewer/reader_settings.h"
#include "viewer/win32/book_protocol.h"
#include "viewer/win32/launch_modes.h"
#include "viewer/win32/main_window.h"
#include "viewer/win32/own_file.h"
#include "viewer/win32/reader_store.h"
#include "viewer/win32/request_log.h"
#include "viewer/win32/splash_window.h"
#include "viewer/win32/wide_text.h"

namespace viewer::win32 {

namespace {

using package::HeaderText;

// The arguments after the program's name, as UTF-8.
std::vector<std::string> Arguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> converted;
  for (int index = 1; arguments != nullptr && index < count; ++index) converted.push_back(Utf8Of(arguments[index]));
  if (arguments != nullptr) LocalFree(arguments);
  return converted;
}

std::string Hex(HRESULT result) {
  char text[16];
  wsprintfA(text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}

// Shows the splash picture if the book names one that is a sound bitmap.
void ShowSplash(HINSTANCE instance, Book& book, SplashWindow& splash, HWND owner) {
  const std::size_t entry = SplashEntry(book.Header(), book.Names());
  if (entry == kNoEntry) return;
  package::ExpandedFile file;
  package::LeafbookProblem problem;
  BitmapLayout layout;
  if (book.Expand(entry, file, problem) && ParseBitmap(file.bytes.get(), static_cast<std::size_t>(file.size), layout))
    splash.Show(instance, std::move(file), layout, owner);
}

int View(HINSTANCE instance, Book& book, package::IByteSource& source, const ReaderStore& store) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  MainWindow window(instance, book, store);
  const StandardsModeSetting standardsMode(store);
  HRESULT result = RegisterBookProtocol(book);
  if (FAILED(result))
    return ShowWithoutBrowserControl(instance, book, source, store,
                                     "its pages cannot be served from memory (" + Hex(result) + ").");
  if (!window.Create(result)) {
    UnregisterBookProtocol();
    return ShowWithoutBrowserControl(instance, book, source, store,
                                     "the system's web browser control is not available (" + Hex(result) + ").");
  }
  // The splash goes up before the first page is asked for, which is when the engine starts.
  SplashWindow splash;
  ShowSplash(instance, book, splash, window.Handle());
  const bool introShown = store.IntroShown();
  window.Navigate(PageUrl(StartPage(book.Header(), book.Names(), introShown), book.Names()));
  if (StartsWithIntro(book.Header(), introShown)) {
    store.RememberIntroShown();
    LogEvent("intro-remembered");
  }
  window.Show(splash.Handle());
  if (!splash.IsShown()) window.Activate();
  splash.StartCountdown();

  bool splashUp = splash.IsShown();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (splash.IsShown() && SplashWindow::EndsSplash(message)) {
      splash.Close();
      continue;
    }
    if (splashUp && !splash.IsShown()) {
      splashUp = false;
      window.Activate();
    }
    // No dialog manager here: the window is no dialog, and it would take Enter, Esc and the
    // arrows from a page's form. The About box runs its own loop.
    if (window.Handle() != nullptr && window.HandleKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    if (splashUp && !splash.IsShown()) {
      splashUp = false;
      window.Activate();
    }
  }
  splash.Close();
  UnregisterBookProtocol();
  return static_cast<int>(message.wParam);
}

int Run(HINSTANCE instance) {
  const Launch launch = ParseCommandLine(Arguments());
  OwnFile file;
  std::string problem;
  Book book;
  package::LeafbookProblem damage;
  if (!file.Open(problem)) {
    damage = {package::Damage::Unreadable, {}, problem};
  } else if (book.Open(file, damage)) {
    switch (launch.mode) {
      case Launch::Mode::Extract:
        return ExtractBook(book, file, WideOfUtf8(launch.folder));
      case Launch::Mode::Usage:
        return ShowUsage(book.Text(HeaderText::ProductName), launch.problem);
      case Launch::Mode::View:
        break;
    }
    SweepStaleUnpackFolders();
    const ReaderStore store(SettingsKeyPath(book.Header()));
    if (FAILED(OleInitialize(nullptr)))
      return ShowWithoutBrowserControl(instance, book, file, store, "the system's OLE cannot start.");
    const int exitCode = View(instance, book, file, store);
    OleUninitialize();
    return exitCode;
  }
  if (launch.mode == Launch::Mode::Extract) return ReportDamagedBook(DamagedBookMessage(damage));
  MessageBoxA(nullptr, DamagedBookMessage(damage).c_str(), "Leafbook", MB_OK | MB_ICONERROR);
  return 1;
}

}  // namespace

}  // namespace viewer::win32

// The program starts here, not in the C runtime's start-up code (the stub is linked without it,
// to stay small): the stub needs nothing that start-up prepares. It has no global objects to
// construct, uses no C streams, and reads its command line with GetCommandLineW. It ends with
// ExitProcess, as the runtime ends a program whose WinMain returns. The system calls it with a
// stack aligned to 4 bytes only on 32-bit Windows, hence the realignment.
extern "C" [[noreturn]] __attribute__((force_align_arg_pointer)) void LeafbookStart() {
  viewer::win32::OpenRequestLog();
  const int exitCode = viewer::win32::Run(GetModuleHandleW(nullptr));
  viewer::win32::CloseRequestLog();
  ExitProcess(static_cast<UINT>(exitCode));
}
