#include "viewer/navigation_route.h"

#include "viewer/book_url.h"
#include "viewer/entry_kinds.h"
#include "viewer/web_links.h"

namespace viewer {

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
