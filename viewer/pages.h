#pragma once
// Which page the viewer shows, and the pages it makes itself.
//
// The header's IntroPage, HomePage and SplashScreen hold what the author chose: normally the
// full path of a packed file on the author's machine, the same text as that entry's Path; an
// author may also have typed an address or anything else.

#include <cstddef>
#include <string>
#include <string_view>

#include "package/leafbook_layout.h"
#include "viewer/entry_names.h"

namespace viewer {

// What a header field leads to.
struct Page {
  enum class Kind { Entry, Web, Missing };
  Kind kind = Kind::Missing;
  std::size_t entry = kNoEntry;  // Entry: the entry's index
  std::string text;              // Web: the address; Missing: the field's text as it stands
};

// The page of one field: the entry whose Path the field names (as Windows compares paths), an
// "http:" or "https:" address as it stands, or else a page that is not part of the book.
Page PageOfField(std::string_view field, const EntryNames& names);

// The page shown at start: IntroPage the first time this reader opens this publication
// (`introShown` false, and IntroPage set), otherwise HomePage.
Page StartPage(const package::LeafbookHeader& header, const EntryNames& names, bool introShown);
// True when the start page is the intro page, which the viewer then remembers as shown.
bool StartsWithIntro(const package::LeafbookHeader& header, bool introShown);
// The page that Home shows.
Page HomePage(const package::LeafbookHeader& header, const EntryNames& names);

// The address the browser control is sent to for `page`.
std::string PageUrl(const Page& page, const EntryNames& names);

// The entry of the splash picture: SplashScreen naming a packed entry whose name ends in
// ".bmp" (any letter case), or kNoEntry.
std::size_t SplashEntry(const package::LeafbookHeader& header, const EntryNames& names);

// The viewer's own HTML pages (Windows-1252 text; every outside text HTML-escaped):
// the page saying that `name` is not part of this Leafbook,
std::string MissingPageHtml(std::string_view name);
// the page saying that entry `name` cannot be shown because its data is damaged,
std::string DamagedEntryHtml(std::string_view name, std::string_view detail);
// and the page saying that the program or script entry `name` is not started.
std::string ProgramRefusedHtml(std::string_view name);

}  // namespace viewer
