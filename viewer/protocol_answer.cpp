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

// True for bytes that start as a Windows program does ("MZ"). Under a name of another type the
// engine would still sniff them as a program and offer to run it, and a browser would offer to
// save it: such an entry is refused as a named program is, whatever its name.
bool IsProgramImage(const package::ExpandedFile& file) {
  return file.size >= 2 && file.bytes[0] == 'M' && file.bytes[1] == 'Z';
}

// The answer's entry, expanded: its file, the page saying that programs are not started, or
// the page saying that it is damaged.
void ServeExpanded(bool expanded, const std::string& name, const package::LeafbookProblem& problem,
                   ProtocolAnswer& answer) {
  answer.pending = false;
  if (expanded && IsProgramImage(answer.file)) {
    answer.kind = ProtocolAnswer::Kind::BuiltIn;
    answer.file = {};
    answer.mimeVerified = true;
    Serve(answer, ProgramRefusedHtml(name));
  } else if (expanded) {
    answer.kind = ProtocolAnswer::Kind::Entry;
    AssignMimeType(name, answer);
  } else {
    answer.kind = ProtocolAnswer::Kind::Damaged;
    Serve(answer, DamagedEntryHtml(name, problem.what));
  }
}

// The search results for the query's field "q", or the contents, as `asked` says.
void ServeSearchPage(Book& book, const BookUrl& asked, std::string_view root, ProtocolAnswer& answer) {
  std::string formAction(root);
  formAction += kSearchPagePath;
  const SearchPageLinks links{root, formAction};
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

ProtocolAnswer AnswerRequest(Book& book, std::string_view url, std::int64_t expandAtOnce, std::string_view root) {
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
      answer.location = root;
      answer.location += EncodedEntryName(parsed.path);
      answer.location += '/';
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

void ExpandPendingAnswer(Book& book, compression::LzhDecoderTables& tables, ProtocolAnswer& answer,
                         std::string_view root) {
  if (answer.kind == ProtocolAnswer::Kind::BuiltIn) {
    answer.pending = false;
    ServeSearchPage(book, answer.asked, root, answer);
    return;
  }
  package::LeafbookProblem problem;
  const bool expanded = book.Expand(answer.entry, tables, answer.file, problem);
  ServeExpanded(expanded, book.Names().Name(answer.entry), problem, answer);
}

}  // namespace viewer
