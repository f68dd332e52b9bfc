#include "viewer/navigation_route.h"

#include "platform/ascii_case.h"
#include "viewer/book_url.h"
#include "viewer/entry_kinds.h"
#include "viewer/web_links.h"

namespace viewer {

namespace {

// The addresses of other schemes that the engine handles itself, without any program: an
// empty page, a link's script, and the engine's own pages for a failed navigation. The list is
// the whole list: a scheme is registered by any program installed, so none is trusted unseen.
bool StaysWithTheEngine(std::string_view url) {
  using platform::StartsWithIgnoringAsciiCase;
  const bool blank =
      StartsWithIgnoringAsciiCase(url, "about:blank") && (url.size() == 11 || url[11] == '#' || url[11] == '?');
  return blank || StartsWithIgnoringAsciiCase(url, "javascript:") ||
         StartsWithIgnoringAsciiCase(url, "res://ieframe.dll/");
}

}  // namespace

NavigationRoute RouteOfNavigation(std::string_view url, bool topLevel, const EntryNames& names) {
  NavigationRoute route;
  if (IsWebAddress(url)) {
    if (topLevel) route.way = NavigationRoute::Way::DefaultBrowser;
    return route;
  }
  if (OpensInDefaultBrowser(url)) {
    route.way = NavigationRoute::Way::DefaultBrowser;
    return route;
  }
  if (!HasBookScheme(url)) {
    if (!StaysWithTheEngine(url)) route.way = NavigationRoute::Way::Blocked;
    return route;
  }
  BookUrl parsed;
  if (!ParseBookUrl(url, parsed)) return route;
  const std::size_t entry = names.Find(parsed.path);
  if (entry == kNoEntry) return route;
  const EntryKind kind = KindOfEntry(names.Name(entry));
  if (kind == EntryKind::Program) {
    route.way = NavigationRoute::Way::Refused;
    route.entry = entry;
  } else if (kind == EntryKind::Document && topLevel) {
    route.way = NavigationRoute::Way::DefaultProgram;
    route.entry = entry;
  }
  return route;
}

bool NewWindowOpensInBookWindow(std::string_view url) { return HasBookScheme(url) || OpensInDefaultBrowser(url); }

}  // namespace viewer
