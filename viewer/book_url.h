#pragma once
// Addresses of a Leafbook's pages inside the viewer: "leafbook://book/<name>", where <name> is
// an entry's name below the entries' common folder ("pages/route.htm"), percent-encoded. The
// scheme exists only inside the running viewer; one address names one entry, and relative
// links between entries resolve against it as between files of one web site.
//
// A few addresses that no entry can have (no entry name holds a ':') stand for the viewer's
// built-in pages: "leafbook://book/:missing?<percent-encoded text>" is the page saying that
// the named page is not part of this Leafbook, "leafbook://book/:refused?<name>" the page
// saying that the program entry <name> is not started.

#include <string>
#include <string_view>

namespace viewer {

inline constexpr std::string_view kBookScheme = "leafbook";
inline constexpr std::string_view kBookRoot = "leafbook://book/";
inline constexpr std::string_view kMissingPagePath = ":missing";
inline constexpr std::string_view kRefusedPagePath = ":refused";
// The search results ("leafbook://book/:search?q=<query>", as the search box's form sends it)
// and the contents ("leafbook://book/:contents").
inline constexpr std::string_view kSearchPagePath = ":search";
inline constexpr std::string_view kContentsPagePath = ":contents";

// The name of an entry as it stands in an address: every byte other than letters, digits,
// '-', '.', '_', '~' and '/' percent-encoded.
std::string EncodedEntryName(std::string_view name);

// The address of the entry named `name` ('/' between folders): every byte other than letters,
// digits, '-', '.', '_', '~' and '/' percent-encoded (so Windows-1252 bytes travel as %XX).
std::string EntryUrl(std::string_view name);
// The address of the built-in page saying that `text` is not part of this Leafbook.
std::string MissingPageUrl(std::string_view text);
// The address of the built-in page saying that the program entry `name` is not started.
std::string RefusedPageUrl(std::string_view name);

// The address of the search results for `query` (UTF-8; empty: the search box alone).
std::string SearchPageUrl(std::string_view query);
// The address of the contents page.
std::string ContentsPageUrl();

// The value of the field `name` in the form-encoded query `query` ("q=old+town&x=1"): '+'
// read as a space, "%XX" escapes decoded; empty when the field is absent.
std::string FormValue(std::string_view query, std::string_view name);

// Bytes with "%XX" escapes decoded; a '%' without two hex digits stays as it is.
std::string PercentDecode(std::string_view text);

// An address of our scheme, taken apart. `path` is percent-decoded, without the leading '/';
// `query` (after '?') stays encoded.
struct BookUrl {
  std::string path;
  std::string query;
};

// True when `url` is an address of our scheme and book ("leafbook://book/...", the scheme and
// host in any letter case); fills `parsed`. A fragment is dropped; '\' counts as '/'; '.' and
// '..' segments are taken out as in CombineBookUrl.
bool ParseBookUrl(std::string_view url, BookUrl& parsed);

// True when `url` starts with our scheme and a colon, in any letter case.
bool HasBookScheme(std::string_view url);

// Resolves `relative` against `base` (an address of our scheme) as a browser resolves a link
// in a page: an absolute reference of our scheme, a path from the root ("/x"), a path beside
// the base ("x", "../x"), a query ("?q") or a fragment ("#f") alone. '.' and '..' segments
// are taken out; '..' never climbs above the book's root. '\' in the path counts as '/'.
// False when `base` is not ours or `relative` names another scheme ("http:", "mailto:"):
// those are for the system to resolve.
bool CombineBookUrl(std::string_view base, std::string_view relative, std::string& combined);

}  // namespace viewer
