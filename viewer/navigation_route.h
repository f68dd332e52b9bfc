#pragma once
// Where a navigation of the book's pages goes. The browser engine tells the viewer before it
// navigates the window or one of the page's frames; the viewer keeps the book's pages and
// embedded web content in place and sends the rest out.

#include <cstddef>
#include <string_view>

#include "viewer/entry_names.h"

namespace viewer {

struct NavigationRoute {
  enum class Way {
    InPlace,         // the engine goes on as it asked
    DefaultBrowser,  // cancelled; the address opens in the reader's default browser (or mail program)
    DefaultProgram,  // cancelled; `entry` opens with the reader's default program for its type
    Refused,         // cancelled; the page saying that the program entry is not started shows instead
    Blocked,         // cancelled, and nothing else happens
  };
  Way way = Way::InPlace;
  std::size_t entry = kNoEntry;  // DefaultProgram and Refused: the entry
};

// The route of a navigation to `url`, of the window itself (`topLevel`) or of a frame in it:
//   "http:", "https:"          the window: DefaultBrowser; a frame (an embedded video or
//                              map): InPlace;
//   "mailto:"                  DefaultBrowser, from the window or a frame;
//   a book entry's address     a program or script entry: Refused (from a frame too; a page's
//                              <script src> is no navigation and is served); a document the
//                              engine cannot show: DefaultProgram from the window, InPlace in a
//                              frame (the engine shows what it can there); any other: InPlace;
//   any other address of the book's scheme
//                              InPlace (the viewer's own pages, names not in the book);
//   "about:blank", "javascript:" and the engine's own error pages ("res://ieframe.dll/")
//                              InPlace;
//   anything else              Blocked: every other scheme ("file:", "ms-msdt:", "search-ms:",
//                              "ms-word:", ...) would reach a handler registered with the
//                              system, which may start a program with the address's text.
NavigationRoute RouteOfNavigation(std::string_view url, bool topLevel, const EntryNames& names);

// True when a page's request for a new window to `url` (window.open, target="_blank") is
// carried out in the book's one window instead, as a navigation of it (routed as above): the
// book's addresses and web and mail addresses. Any other address gets no window at all.
bool NewWindowOpensInBookWindow(std::string_view url);

}  // namespace viewer
