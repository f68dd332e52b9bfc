#include "viewer/protocol_answer.h"

#include "platform/ascii_case.h"
#include "platform/visible_text.h"
#include "viewer/book_url.h"
#include "viewer/entry_kinds.h"
#include "viewer/folder_index.h"
#include "viewer/pages.h"
#include "viewer/search_pages.h"

namespace viewer {

namespace {

// Each line: a MIME type, then the extensions that have it.
constexpr std::string_view kMimeTypes =
    "text/html htm html shtml\n"
    "application/xhtml+xml xhtml\n"
    "text/css css\n"
    "application/javascript js\n"
    "text/vbscript vbs\n"
    "text/plain txt\n"
    "text/xml xml\n"
    "application/json json\n"
    "image/bmp bmp\n"
    "image/gif gif\n"
    "image/jpeg jpg jpeg jpe\n"
    "image/png png\n"
    "image/x-icon ico\n"
    "image/svg+xml svg\n"
    "image/tiff tif tiff\n"
    "image/webp webp\n"
    "audio/wav wav\n"
    "audio/mpeg mp3\n"
    "audio/midi mid midi\n"
    "video/mp4 mp4\n"
    "video/x-msvideo avi\n"
    "audio/x-ms-wma wma\n"
    "audio/flac flac\n"
    "audio/ogg ogg\n"
    "video/x-ms-wmv wmv\n"
    "video/quicktime mov\n"
    "video/mpeg mpg mpeg\n"
    "video/x-matroska mkv\n"
    "video/webm webm\n"
    "application/pdf pdf\n"
    "application/zip zip\n"
    "application/x-7z-compressed 7z\n"
    "application/vnd.rar rar\n"
    "application/epub+zip epub\n"
    "application/rtf rtf\n"
    "application/msword doc\n"
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document docx\n"
    "application/vnd.ms-excel xls\n"
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet xlsx\n"
    "application/vnd.ms-powerpoint ppt\n"
    "application/vnd.openxmlformats-officedocument.presentationml.presentation pptx\n"
    "application/vnd.oasis.opendocument.text odt\n"
    "application/vnd.oasis.opendocument.spreadsheet ods\n"
    "application/vnd.oasis.opendocument.presentation odp\n"
    "application/x-shockwave-flash swf\n"
    "font/woff woff\n"
    "font/ttf ttf\n";

// The results the search page lists; the page says how many more were found.
constexpr std::size_t kResultsShown = 50;

void Serve(ProtocolAnswer& answer, std::string html) {
  answer.page = std::move(html);
  answer.mimeType = "text/html";
}

// The entry's MIME type by its extension; an extension the viewer does not know gets a type
// that the engine works out from the bytes: a page without a known extension shows as a page,
// text as text.
void AssignMimeType(const std::string& name, ProtocolAnswer& answer) {
  answer.mimeType = MimeTypeOf(name);
  answer.mimeVerified = !answer.mimeType.empty();
  if (answer.mimeType.empty()) answer.mimeType = kSniffedMimeType;
}

// The answer's entry, expanded: its file, or the page saying that it is damaged.
void ServeExpanded(bool expanded, const std::string& name, const package::LeafbookProblem& problem,
                   ProtocolAnswer& answer) {
  answer.pending = false;
  if (expanded) {
    answer.kind = ProtocolAnswer::Kind::Entry;
    AssignMimeType(name, answer);
  } else {
    answer.kind = ProtocolAnswer::Kind::Damaged;
    Serve(answer, DamagedEntryHtml(name, problem.what));
  }
}

// The search results for the query's field "q", or the contents, as `asked` says.
void ServeSearchPage(Book& book, const BookUrl& asked, ProtocolAnswer& answer) {
  const SearchPageLinks links{std::string(kBookRoot), std::string(kBookRoot) + std::string(kSearchPagePath)};
  const SearchUse use(book);
  search::BookSearch& engine = book.Search();
  if (asked.path == kContentsPagePath) {
    Serve(answer, ContentsHtml(platform::VisibleText(book.Text(package::HeaderText::ProductName)), engine.Pages(),
                               engine.Skipped(), links));
  } else {
    const std::string query = FormValue(asked.query, "q");
    // Shown as UTF-8 whatever the bytes; searched as they came (not UTF-8: Windows-1252).
    Serve(answer, SearchResultsHtml(platform::VisibleText(query), engine.Search(query, kResultsShown), engine.Pages(),
                                    kResultsShown, links));
  }
}

}  // namespace

std::string_view MimeTypeOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    const std::string_view extension = name.substr(dot + 1);
    for (std::size_t at = 0; at < kMimeTypes.size();) {
      const std::size_t end = kMimeTypes.find('\n', at);
      const std::string_view line = kMimeTypes.substr(at, end - at);
      const std::size_t space = line.find(' ');
      if (platform::ListHoldsIgnoringAsciiCase(line.substr(space + 1), extension)) return line.substr(0, space);
      at = end + 1;
    }
  }
  return {};
}

ProtocolAnswer AnswerRequest(Book& book, std::string_view url, std::int64_t expandAtOnce) {
  ProtocolAnswer answer;
  BookUrl parsed;
  if (!ParseBookUrl(url, parsed)) {
    Serve(answer, MissingPageHtml(url));
    return answer;
  }
  if (parsed.path == kMissingPagePath) {
    answer.kind = ProtocolAnswer::Kind::BuiltIn;
    Serve(answer, MissingPageHtml(PercentDecode(parsed.query)));
    return answer;
  }
  if (parsed.path == kRefusedPagePath) {
    answer.kind = ProtocolAnswer::Kind::BuiltIn;
    Serve(answer, ProgramRefusedHtml(PercentDecode(parsed.query)));
    return answer;
  }
  if (parsed.path == kSearchPagePath || parsed.path == kContentsPagePath) {
    // Searching a large book takes seconds: left to ExpandPendingAnswer, on another thread.
    answer.kind = ProtocolAnswer::Kind::BuiltIn;
    answer.mimeType = "text/html";
    answer.asked = std::move(parsed);
    answer.pending = true;
    return answer;
  }
  answer.entry = book.Names().Find(parsed.path);
  if (answer.entry == kNoEntry) {
    const FolderIndex folder = FindFolderIndex(book.Names(), parsed.path);
    if (folder.needsSlash) {
      answer.kind = ProtocolAnswer::Kind::Redirect;
      answer.location = EntryUrl(parsed.path + "/");
      if (!parsed.query.empty()) answer.location.append("?").append(parsed.query);
      return answer;
    }
    answer.entry = folder.entry;
  }
  if (answer.entry == kNoEntry) {
    Serve(answer, MissingPageHtml(parsed.path));
    return answer;
  }
  const std::string& name = book.Names().Name(answer.entry);
  if (KindOfEntry(name) == EntryKind::Program && !IsPageScript(name)) {
    // Bytes of a program would bring up the engine's download box, which offers to run it.
    answer.kind = ProtocolAnswer::Kind::BuiltIn;
    Serve(answer, ProgramRefusedHtml(name));
    return answer;
  }
  if (book.Entries()[answer.entry].PayloadLength > expandAtOnce) {
    answer.kind = ProtocolAnswer::Kind::Entry;
    AssignMimeType(name, answer);
    answer.pending = true;
    return answer;
  }
  package::LeafbookProblem problem;
  const bool expanded = book.Expand(answer.entry, answer.file, problem);
  ServeExpanded(expanded, name, problem, answer);
  return answer;
}

void ExpandPendingAnswer(Book& book, compression::LzhDecoderTables& tables, ProtocolAnswer& answer) {
  if (answer.kind == ProtocolAnswer::Kind::BuiltIn) {
    answer.pending = false;
    ServeSearchPage(book, answer.asked, answer);
    return;
  }
  package::LeafbookProblem problem;
  const bool expanded = book.Expand(answer.entry, tables, answer.file, problem);
  ServeExpanded(expanded, book.Names().Name(answer.entry), problem, answer);
}

}  // namespace viewer
