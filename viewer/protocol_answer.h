#pragma once
// What the viewer's protocol answers when the browser engine asks for an address of our
// scheme: the bytes of the entry it names, expanded on this request, with a MIME type by the
// name's extension; or one of the viewer's own pages.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/book.h"

namespace viewer {

struct ProtocolAnswer {
  enum class Kind { Entry, NotFound, Damaged, BuiltIn };
  Kind kind = Kind::NotFound;
  std::size_t entry = kNoEntry;  // Entry and Damaged: the entry asked for
  package::ExpandedFile file;    // Entry: what is served
  std::string page;              // otherwise: the viewer's own page that is served
  std::string mimeType;

  const std::uint8_t* Data() const {
    return kind == Kind::Entry ? file.bytes.get() : reinterpret_cast<const std::uint8_t*>(page.data());
  }
  std::size_t Size() const { return kind == Kind::Entry ? static_cast<std::size_t>(file.size) : page.size(); }
};

// The answer to `url`:
//   an entry's name               Entry: its file, with the MIME type of its extension;
//   an entry whose payload is damaged, or cannot be read
//                                 Damaged: the page saying so, naming the entry and the damage;
//   the missing-page address      BuiltIn: the page naming the text in its query;
//   the search or contents address
//                                 BuiltIn: the results for the query's field "q", or the
//                                 contents (the first expands every page: see Book::Search);
//   any other name or address     NotFound: the page saying it is not part of this Leafbook.
ProtocolAnswer AnswerRequest(Book& book, std::string_view url);

// The MIME type of a file by its name's extension (any letter case):
// "application/octet-stream" for an extension not in the viewer's table.
std::string_view MimeTypeOf(std::string_view name);

}  // namespace viewer
