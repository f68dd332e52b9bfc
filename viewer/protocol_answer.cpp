#include "viewer/protocol_answer.h"

#include "platform/ascii_case.h"
#include "platform/visible_text.h"
#include "viewer/book_url.h"
#include "viewer/pages.h"
#include "viewer/search_pages.h"

namespace viewer {

namespace {

struct MimeType {
  const char* extension;
  const char* type;
};

constexpr MimeType kMimeTypes[] = {
    {"htm", "text/html"},
    {"html", "text/html"},
    {"shtml", "text/html"},
    {"xhtml", "application/xhtml+xml"},
    {"css", "text/css"},
    {"js", "application/javascript"},
    {"txt", "text/plain"},
    {"xml", "text/xml"},
    {"json", "application/json"},
    {"bmp", "image/bmp"},
    {"gif", "image/gif"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"jpe", "image/jpeg"},
    {"png", "image/png"},
    {"ico", "image/x-icon"},
    {"svg", "image/svg+xml"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"webp", "image/webp"},
    {"wav", "audio/wav"},
    {"mp3", "audio/mpeg"},
    {"mid", "audio/midi"},
    {"midi", "audio/midi"},
    {"mp4", "video/mp4"},
    {"avi", "video/x-msvideo"},
    {"pdf", "application/pdf"},
    {"zip", "application/zip"},
    {"swf", "application/x-shockwave-flash"},
    {"woff", "font/woff"},
    {"ttf", "font/ttf"},
};

// The results the search page lists; the page says how many more were found.
constexpr std::size_t kResultsShown = 50;

void Serve(ProtocolAnswer& answer, std::string html) {
  answer.page = std::move(html);
  answer.mimeType = "text/html";
}

}  // namespace

std::string_view MimeTypeOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    const std::string_view extension = name.substr(dot + 1);
    for (const MimeType& mime : kMimeTypes)
      if (platform::SameTextIgnoringAsciiCase(extension, mime.extension)) return mime.type;
  }
  return "application/octet-stream";
}

ProtocolAnswer AnswerRequest(Book& book, std::string_view url) {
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
  if (parsed.path == kSearchPagePath || parsed.path == kContentsPagePath) {
    answer.kind = ProtocolAnswer::Kind::BuiltIn;
    const SearchPageLinks links{std::string(kBookRoot), std::string(kBookRoot) + std::string(kSearchPagePath)};
    search::BookSearch& engine = book.Search();
    if (parsed.path == kContentsPagePath) {
      Serve(answer, ContentsHtml(platform::VisibleText(book.Text(package::HeaderText::ProductName)), engine.Pages(),
                                 engine.Skipped(), links));
    } else {
      const std::string query = FormValue(parsed.query, "q");
      // Shown as UTF-8 whatever the bytes; searched as they came (not UTF-8: Windows-1252).
      Serve(answer, SearchResultsHtml(platform::VisibleText(query), engine.Search(query, kResultsShown), engine.Pages(),
                                      kResultsShown, links));
    }
    return answer;
  }
  answer.entry = book.Names().Find(parsed.path);
  if (answer.entry == kNoEntry) {
    Serve(answer, MissingPageHtml(parsed.path));
    return answer;
  }
  const std::string& name = book.Names().Name(answer.entry);
  package::LeafbookProblem problem;
  if (!book.Expand(answer.entry, answer.file, problem)) {
    answer.kind = ProtocolAnswer::Kind::Damaged;
    Serve(answer, DamagedEntryHtml(name, problem.what));
    return answer;
  }
  answer.kind = ProtocolAnswer::Kind::Entry;
  answer.mimeType = MimeTypeOf(name);
  return answer;
}

}  // namespace viewer
