#include "viewer/protocol_answer.h"

#include "platform/ascii_case.h"
#include "viewer/book_url.h"
#include "viewer/folder_index.h"
#include "viewer/pages.h"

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

void Serve(ProtocolAnswer& answer, std::string html) {
  answer.page = std::move(html);
  answer.mimeType = "text/html";
}

// The answer's entry, expanded: its file, or the page saying that it is damaged.
void ServeExpanded(bool expanded, const std::string& name, const package::LeafbookProblem& problem,
                   ProtocolAnswer& answer) {
  answer.pending = false;
  if (expanded) {
    answer.kind = ProtocolAnswer::Kind::Entry;
    answer.mimeType = MimeTypeOf(name);
  } else {
    answer.kind = ProtocolAnswer::Kind::Damaged;
    Serve(answer, DamagedEntryHtml(name, problem.what));
  }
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
  answer.entry = book.Names().Find(parsed.path);
  if (answer.entry == kNoEntry) {
    const FolderIndex folder = FindFolderIndex(book.Names(), parsed.path);
    if (folder.needsSlash) {
      answer.kind = ProtocolAnswer::Kind::Redirect;
      answer.location = EntryUrl(parsed.path + "/") + (parsed.query.empty() ? "" : "?" + parsed.query);
      return answer;
    }
    answer.entry = folder.entry;
  }
  if (answer.entry == kNoEntry) {
    Serve(answer, MissingPageHtml(parsed.path));
    return answer;
  }
  const std::string& name = book.Names().Name(answer.entry);
  if (book.Entries()[answer.entry].PayloadLength > expandAtOnce) {
    answer.kind = ProtocolAnswer::Kind::Entry;
    answer.mimeType = MimeTypeOf(name);
    answer.pending = true;
    return answer;
  }
  package::LeafbookProblem problem;
  const bool expanded = book.Expand(answer.entry, answer.file, problem);
  ServeExpanded(expanded, name, problem, answer);
  return answer;
}

void ExpandPendingAnswer(const Book& book, compression::LzhDecoderTables& tables, ProtocolAnswer& answer) {
  package::LeafbookProblem problem;
  const bool expanded = book.Expand(answer.entry, tables, answer.file, problem);
  ServeExpanded(expanded, book.Names().Name(answer.entry), problem, answer);
}

}  // namespace viewer
