#include "viewer/win32/launch_modes.h"

#include <memory>
#include <vector>

#include "package/extraction.h"
#include "package/temporary_folder_win32.h"
#include "package/unpack_folder.h"
#include "platform/text_pieces.h"
#include "platform/visible_text.h"
#include "viewer/command_line.h"
#include "viewer/pages.h"
#include "viewer/search_pages.h"
#include "viewer/web_links.h"
#include "viewer/win32/about_box.h"
#include "viewer/win32/own_file.h"
#include "viewer/win32/request_log.h"
#include "viewer/win32/resource_ids.h"
#include "viewer/win32/standard_output.h"
#include "viewer/win32/wide_extraction_folder.h"
#include "viewer/win32/wide_text.h"

namespace viewer::win32 {

namespace {

using package::EntryOutcome;
using package::HeaderText;

constexpr const char* kOwnPage = "page.htm";
constexpr const char* kContentsPage = "contents.htm";

void ShowError(const std::string& text) {
  MessageBoxW(nullptr, WideOfUtf8(text).c_str(), L"Leafbook", MB_OK | MB_ICONERROR);
}

// Reports each entry of "/extract" as `leafbook extract` does.
class ExtractLines : public package::IExtractionObserver {
 public:
  ExtractLines(const Book& book, StandardOutput& output) : book_(book), output_(output) {}

  void EntryDone(std::size_t index, const EntryOutcome& outcome) override {
    std::string line;
    if (outcome.status == EntryOutcome::Status::Written) {
      line = Utf8OfAnsi(outcome.name);
      line += '\n';
      output_.Out(line);
      return;
    }
    line = "entry ";
    platform::AppendDecimal(line, static_cast<std::int64_t>(index));
    line += " (";
    line += platform::VisibleText(Utf8OfAnsi(book_.Entries()[index].Path));
    line += "): ";
    line += outcome.status == EntryOutcome::Status::Damaged ? outcome.problem.Describe() : outcome.message;
    line += '\n';
    output_.Error(line);
    if (failures.size() < 2000) failures += line;
  }

  std::string failures;  // the first of them, for a box when there is nowhere else to report

 private:
  const Book& book_;
  StandardOutput& output_;
};

// The book unpacked into a private folder for the default browser, and what the small window
// needs.
class UnpackedBook : public package::IExtractionObserver {
 public:
  UnpackedBook(HINSTANCE instance, Book& book, const std::wstring& folder, const std::string& why)
      : instance_(instance),
        book_(book),
        folder_(folder),
        pages_(folder + L"book", OwnZoneMark()),
        own_(folder, OwnZoneMark()),
        why_(why) {}

  package::IExtractionFolder& Pages() { return pages_; }

  // A damaged entry gets the viewer's page saying so in its place, so that its links explain
  // themselves; the first entry that could not be written is told in the window.
  void EntryDone(std::size_t, const EntryOutcome& outcome) override {
    std::string message = outcome.message;
    if (outcome.status == EntryOutcome::Status::Damaged) {
      std::vector<std::string> parts(1);
      for (const char c : outcome.name) {
        if (c == '/')
          parts.emplace_back();
        else
          parts.back() += c;
      }
      const std::string html = DamagedEntryHtml(outcome.name, outcome.problem.what);
      if (pages_.WriteFile(parts, reinterpret_cast<const std::uint8_t*>(html.data()), html.size(), false, message))
        return;
    }
    if (outcome.status != EntryOutcome::Status::Written && outcome.status != EntryOutcome::Status::Refused &&
        trouble_.empty())
      trouble_ = message;
  }

  // Opens `page` in the default browser: an unpacked file, a web address, or the viewer's own
  // page saying that it is not part of the book.
  void Open(const Page& page) {
    if (page.kind == Page::Kind::Web) {
      OpenInDefaultBrowser(WideOfAnsi(page.text).c_str());
      return;
    }
    std::wstring address = folder_;
    if (page.kind == Page::Kind::Entry) {
      address += L"book\\";
      address += WideOfAnsi(book_.Names().Name(page.entry));
      for (wchar_t& c : address)
        if (c == L'/') c = L'\\';
    } else {
      WriteOwnPage(kOwnPage, MissingPageHtml(page.text));
      address += L"page.htm";
    }
    OpenInDefaultBrowser(address.c_str());
  }

  // Writes the contents page beside the unpacked pages, linking to them, and opens it. The
  // search results need the viewer to answer each query: without the browser control there is
  // only the contents.
  void OpenContents() {
    if (WriteOwnPage(kContentsPage, ContentsHtml(platform::VisibleText(book_.Text(HeaderText::ProductName)),
                                                 book_.Search().Pages(), book_.Search().Skipped(), {"book/", ""})))
      OpenInDefaultBrowser((folder_ + L"contents.htm").c_str());
  }

  void OpenField(HeaderText field) const {
    const std::string address = WebAddressOfField(book_.Text(field));
    if (!address.empty()) OpenInDefaultBrowser(WideOfAnsi(address).c_str());
  }

  void Prepare(HWND dialog) const {
    std::string caption = book_.Text(HeaderText::ProductName);
    if (!caption.empty() && !book_.Text(HeaderText::Version).empty()) caption += ' ';
    caption += book_.Text(HeaderText::Version);
    SetWindowTextW(dialog, caption.empty() ? L"Leafbook" : WideOfAnsi(caption).c_str());
    std::string text = "This Leafbook shows its pages in your web browser, because ";
    text += why_;
    text +=
        "\r\n\r\nClose this window when you have finished reading: the pages unpacked for the browser are "
        "removed then.";
    if (!trouble_.empty()) {
      text += "\r\n\r\nNot every page could be unpacked: ";
      text += trouble_;
    }
    SetDlgItemTextW(dialog, IDC_COMMANDS_TEXT, WideOfUtf8(text).c_str());
    if (WebAddressOfField(book_.Text(HeaderText::HomepageURL)).empty())
      ShowWindow(GetDlgItem(dialog, IDM_WEB_PAGE), SW_HIDE);
    if (WebAddressOfField(book_.Text(HeaderText::OrderingURL)).empty())
      ShowWindow(GetDlgItem(dialog, IDM_ORDER), SW_HIDE);
  }

  bool Command(HWND dialog, int id) {
    switch (id) {
      case IDM_HOME:
        Open(HomePage(book_.Header(), book_.Names()));
        return true;
      case IDM_CONTENTS:
        OpenContents();
        return true;
      case IDM_ABOUT:
        ShowAboutBox(instance_, dialog, book_.Header());
        return true;
      case IDM_WEB_PAGE:
        OpenField(HeaderText::HomepageURL);
        return true;
      case IDM_ORDER:
        OpenField(HeaderText::OrderingURL);
        return true;
      case IDCANCEL:
        EndDialog(dialog, 0);
        return true;
      default:
        return false;
    }
  }

 private:
  // Writes one of the viewer's own pages beside the book's; false, with the trouble kept for the
  // window, when it cannot.
  bool WriteOwnPage(const char* name, const std::string& html) {
    const std::string path = name;
    std::string message;
    if (own_.WriteFile({&path, 1}, reinterpret_cast<const std::uint8_t*>(html.data()), html.size(), true, message))
      return true;
    trouble_ = message;
    return false;
  }

  HINSTANCE instance_;
  Book& book_;
  std::wstring folder_;
  WideExtractionFolder pages_;
  WideExtractionFolder own_;
  const std::string& why_;
  std::string trouble_;
};

INT_PTR CALLBACK CommandsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    reinterpret_cast<UnpackedBook*>(lParam)->Prepare(dialog);
    LogEvent("commands-window");
    return TRUE;
  }
  auto* book = reinterpret_cast<UnpackedBook*>(GetWindowLongPtrW(dialog, DWLP_USER));
  return message == WM_COMMAND && book != nullptr && book->Command(dialog, LOWORD(wParam));
}

}  // namespace

std::wstring TemporaryFolder() {
  wchar_t path[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(path, length);
}

int ExtractBook(Book& book, package::IByteSource& source, const std::wstring& folder) {
  StandardOutput output;
  WideExtractionFolder target(folder, OwnZoneMark());
  ExtractLines lines(book, output);
  package::ExtractionCounts counts;
  std::string text;
  if (!package::ExtractEntries(source, book.Layout(), target, false, lines, counts, text)) {
    text += '\n';
    lines.failures = text;
    output.Error(text);
  } else {
    text = "Extracted ";
    platform::AppendDecimal(text, static_cast<std::int64_t>(counts.written));
    text += " of ";
    platform::AppendDecimal(text, static_cast<std::int64_t>(book.Entries().size()));
    text += " entries to ";
    text += target.Describe({});
    text += '\n';
    output.Out(text);
    if (counts.failed == 0) return 0;
  }
  if (!output.Available()) ShowError("Not every entry could be extracted:\n" + lines.failures);
  return 1;
}

int ShowUsage(const std::string& caption, const std::string& problem) {
  StandardOutput output;
  std::string text = problem;
  if (!text.empty()) text += "\r\n\r\n";
  text += UsageText();
  if (output.Available()) {
    text += "\r\n";
    if (problem.empty())
      output.Out(text);
    else
      output.Error(text);
  } else {
    MessageBoxW(nullptr, WideOfUtf8(text).c_str(), WideOfAnsi(caption).c_str(),
                MB_OK | (problem.empty() ? MB_ICONINFORMATION : MB_ICONERROR));
  }
  return problem.empty() ? 0 : 2;
}

int ReportDamagedBook(const std::string& message) {
  StandardOutput output;
  if (output.Available())
    output.Error(message + "\r\n");
  else
    ShowError(message);
  return 1;
}

int ShowWithoutBrowserControl(HINSTANCE instance, Book& book, package::IByteSource& source, const ReaderStore& store,
                              const std::string& why) {
  const std::wstring temporary = TemporaryFolder();
  const std::unique_ptr<package::ITemporaryFolder> parent = package::OpenTemporaryFolder(temporary);
  package::UnpackFolder folder(*parent);
  std::string problem = "there is no temporary folder to unpack them into.";
  if (!temporary.empty() && folder.Create(problem)) {
    std::wstring unpacked = temporary;
    unpacked += WideOfUtf8(folder.Name());
    unpacked += L'\\';
    UnpackedBook shown(instance, book, unpacked, why);
    package::ExtractionCounts counts;
    if (package::ExtractEntries(source, book.Layout(), shown.Pages(), false, shown, counts, problem)) {
      LogEvent("unpacked", folder.Name());
      const bool introShown = store.IntroShown();
      shown.Open(StartPage(book.Header(), book.Names(), introShown));
      if (StartsWithIntro(book.Header(), introShown)) {
        store.RememberIntroShown();
        LogEvent("intro-remembered");
      }
      WNDCLASSEXW windowClass = {};
      windowClass.cbSize = sizeof windowClass;
      windowClass.lpfnWndProc = DefDlgProcW;
      windowClass.cbWndExtra = DLGWINDOWEXTRA;
      windowClass.hInstance = instance;
      windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_VIEWER));
      windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
      windowClass.lpszClassName = L"VelloraLeafbookCommands";
      RegisterClassExW(&windowClass);
      // The book's window, gone when its browser control failed, has asked the message loop to
      // end: that request is not the reader's.
      MSG quit;
      PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
      DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_COMMANDS), nullptr, CommandsProcedure,
                      reinterpret_cast<LPARAM>(&shown));
      LogEvent("close");
      return 0;
    }
  }
  ShowError("This Leafbook cannot show its pages, because " + why +
            "\r\nNor can it unpack them for the web browser: " + problem);
  return 1;
}

void SweepStaleUnpackFolders() {
  const std::wstring temporary = TemporaryFolder();
  if (!temporary.empty()) package::SweepUnpackFolders(*package::OpenTemporaryFolder(temporary));
}

}  // namespace viewer::win32
