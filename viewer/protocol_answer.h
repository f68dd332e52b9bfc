#pragma once
// What the viewer's protocol answers when the browser engine asks for an address of our
// scheme: the bytes of the entry it names, expanded on this request, with a MIME type by the
// name's extension; or one of the viewer's own pages.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/book.h"
#include "viewer/book_url.h"

namespace viewer {

struct ProtocolAnswer {
  enum class Kind { Entry, NotFound, Damaged, BuiltIn, Redirect };
  Kind kind = Kind::NotFound;
  std::size_t entry = kNoEntry;  // Entry and Damaged: the entry asked for
  package::ExpandedFile file;    // Entry: what is served
  std::string page;              // otherwise: the viewer's own page that is served
  std::string mimeType;
  // False when `mimeType` is only proposed (kSniffedMimeType) and the engine is to verify it
  // against the bytes.
  bool mimeVerified = true;
  std::string location;  // Redirect: the address the request is sent on to
  bool pending = false;  // Entry or BuiltIn: not expanded or made yet, left to ExpandPendingAnswer
  BookUrl asked;         // a pending BuiltIn: the search or contents address it answers

  const std::uint8_t* Data() const {
    return kind == Kind::Entry ? file.bytes.get() : reinterpret_cast<const std::uint8_t*>(page.data());
  }
  std::size_t Size() const { return kind == Kind::Entry ? static_cast<std::size_t>(file.size) : page.size(); }
};

// The type proposed for an entry whose extension the viewer does not know. The engine sniffs
// a proposed "text/plain" even where its sniffing is otherwise turned off (the FMFD_IGNOREMIMETEXTPLAIN
// rule of FindMimeFromData), so HTML shows as a page and text as text; a verified
// "application/octet-stream" would bring up the download box instead.
inline constexpr const char* kSniffedMimeType = "text/plain";

// The answer to `url`:
//   an entry's name               Entry: its file, with the MIME type of its extension (an
//                                 unknown extension: kSniffedMimeType, not verified);
//   a program entry that is not a page's script (see entry_kinds.h), or any entry whose
//   bytes start as a Windows program's do ("MZ"), whatever its name
//                                 BuiltIn: the page saying that programs are not started;
//   a folder with an index page ("pages/", the root)
//                                 Entry: its index page (FindFolderIndex);
//   such a folder without its closing '/' ("pages")
//                                 Redirect: to the folder's address with the '/';
//   an entry whose payload is damaged, or cannot be read
//                                 Damaged: the page saying so, naming the entry and the damage;
//   the missing-page or refused-program address
//                                 BuiltIn: the page naming the text in its query;
//   the search or contents address
//                                 BuiltIn, pending: the results for the query's field "q", or
//                                 the contents, made by ExpandPendingAnswer (the first expands
//                                 every page: see Book::Search);
//   any other name or address     NotFound: the page saying it is not part of this Leafbook.
// An entry whose payload is larger than `expandAtOnce` bytes is only found: the answer is
// `pending`, with its MIME type, for ExpandPendingAnswer to expand (on another thread, with
// tables of its own, so that a large entry does not hold up the caller).
// `root` is what the answer's own addresses (a Redirect's location, the links and the search
// box of the search and contents pages) put before an entry's encoded name: kBookRoot in the
// viewer's window, the book's path on the loopback server.
ProtocolAnswer AnswerRequest(Book& book, std::string_view url, std::int64_t expandAtOnce = INT64_MAX,
                             std::string_view root = kBookRoot);

// Completes a pending answer: expands its entry with `tables`, and the answer becomes the
// entry's file, or the Damaged page; or makes its search or contents page with the book's
// search, holding a SearchUse of the book meanwhile, its links below `root`.
void ExpandPendingAnswer(Book& book, compression::LzhDecoderTables& tables, ProtocolAnswer& answer,
                         std::string_view root = kBookRoot);

}  // namespace viewer
