#include "viewer/navigation_route.h"

#include <gtest/gtest.h>

#include "viewer/entry_kinds.h"

namespace viewer {
namespace {

const std::vector<std::string> kPaths = {
    "C:\\Book\\index.htm", "C:\\Book\\docs\\Guide.PDF", "C:\\Book\\setup.exe",
    "C:\\Book\\menu.js",   "C:\\Book\\data.zip",        "C:\\Book\\film.avi",
};

TEST(EntryKindsTest, ProgramsAreNeverDocumentsAndDocumentsGoByAnAllowList) {
  const struct {
    const char* name;
    EntryKind kind;
    bool pageScript;
  } cases[] = {
      {"index.htm", EntryKind::Page, false},       {"pictures/a.PNG", EntryKind::Page, false},
      {"video.mp4", EntryKind::Page, false},       {"index.php", EntryKind::Page, false},
      {"README", EntryKind::Page, false},          {"folder.pdf/README", EntryKind::Page, false},
      {"guide.pdf", EntryKind::Document, false},   {"data.ZIP", EntryKind::Document, false},
      {"report.docx", EntryKind::Document, false}, {"sheet.ods", EntryKind::Document, false},
      {"talk.pptx", EntryKind::Document, false},   {"film.avi", EntryKind::Document, false},
      {"data.json", EntryKind::Document, false},   {"photo.webp", EntryKind::Document, false},
      {"scan.TIF", EntryKind::Document, false},    {"scan.tiff", EntryKind::Document, false},
      {"old.swf", EntryKind::Document, false},     {"sound.wav", EntryKind::Document, false},
      {"setup.exe", EntryKind::Program, false},    {"run.Bat", EntryKind::Program, false},
      {"run.cmd", EntryKind::Program, false},      {"old.com", EntryKind::Program, false},
      {"menu.js", EntryKind::Program, true},       {"menu.JSE", EntryKind::Program, true},
      {"tool.vbs", EntryKind::Program, true},      {"tool.ps1", EntryKind::Program, false},
      {"install.msi", EntryKind::Program, false},  {"link.lnk", EntryKind::Program, false},
      {"saver.scr", EntryKind::Program, false},    {"app.hta", EntryKind::Program, false},
      {"job.wsf", EntryKind::Program, false},      {"old.pif", EntryKind::Program, false},
      {"keys.reg", EntryKind::Program, false},     {"app.jar", EntryKind::Program, false},
      {"help.chm", EntryKind::Program, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KindOfEntry(c.name), c.kind) << c.name;
    EXPECT_EQ(IsPageScript(c.name), c.pageScript) << c.name;
  }
}

TEST(NavigationRouteTest, OnlyTheWindowLeavesForTheWebAndOnlyDocumentsForTheirProgram) {
  const EntryNames names(kPaths);
  using Way = NavigationRoute::Way;
  const struct {
    const char* url;
    bool topLevel;
    Way way;
    std::size_t entry;
  } cases[] = {
      {"http://www.example.com/", true, Way::DefaultBrowser, kNoEntry},
      {"HTTPS://maps.example.com/embed", false, Way::InPlace, kNoEntry},
      {"https://video.example.com/embed/1", false, Way::InPlace, kNoEntry},
      {"mailto:reader@example.com", true, Way::DefaultBrowser, kNoEntry},
      {"mailto:reader@example.com", false, Way::DefaultBrowser, kNoEntry},
      {"leafbook://book/index.htm", true, Way::InPlace, kNoEntry},
      {"leafbook://book/index.htm", false, Way::InPlace, kNoEntry},
      {"leafbook://book/docs/guide.pdf#page=2", true, Way::DefaultProgram, 1},
      {"leafbook://book/docs/guide.pdf", false, Way::InPlace, kNoEntry},
      {"leafbook://book/data.zip", true, Way::DefaultProgram, 4},
      {"leafbook://book/film.avi", true, Way::DefaultProgram, 5},
      {"leafbook://book/setup.exe", true, Way::Refused, 2},
      {"leafbook://book/SETUP.EXE", false, Way::Refused, 2},
      {"leafbook://book/menu.js", true, Way::Refused, 3},
      {"leafbook://book/other.pdf", true, Way::InPlace, kNoEntry},  // not in the book: the missing page
      {"leafbook://book/:missing?x", true, Way::InPlace, kNoEntry},
      {"leafbook://elsewhere/index.htm", true, Way::InPlace, kNoEntry},  // the missing page
  };
  for (const auto& c : cases) {
    const NavigationRoute route = RouteOfNavigation(c.url, c.topLevel, names);
    EXPECT_EQ(route.way, c.way) << c.url << (c.topLevel ? " (window)" : " (frame)");
    EXPECT_EQ(route.entry, c.entry) << c.url;
  }
}

// Besides the book's, web and mail addresses, only what the engine handles without any
// program stays in place; every other scheme is cancelled, from the window and from a frame
// alike, since a registered handler of the system would get its text.
TEST(NavigationRouteTest, EveryOtherSchemeIsBlockedInTheWindowAndInFrames) {
  const EntryNames names(kPaths);
  const struct {
    const char* url;
    bool inPlace;
  } cases[] = {
      {"about:blank", true},
      {"ABOUT:BLANK#top", true},
      {"javascript:void(0)", true},
      {"JavaScript:go()", true},
      {"res://ieframe.dll/navcancl.htm#http://x", true},
      {"about:blankx", false},
      {"about:tabs", false},
      {"res://C:\\Windows\\evil.dll/page.htm", false},
      {"file:///C:/Windows/notepad.exe", false},
      {"file://server/share/doc.docx", false},
      {"ms-msdt:/id PCWDiagnostic /skip force", false},
      {"search-ms:query=x&crumb=location:\\\\server\\share", false},
      {"ms-word:ofe|u|https://example.com/a.docx", false},
      {"ms-settings:privacy", false},
      {"vbscript:msgbox(1)", false},
      {"ftp://ftp.example.com/", false},
      {"\\\\server\\share\\page.htm", false},
      {"C:\\Windows\\notepad.exe", false},
      {"", false},
  };
  for (const auto& c : cases) {
    for (const bool topLevel : {true, false}) {
      const NavigationRoute route = RouteOfNavigation(c.url, topLevel, names);
      EXPECT_EQ(route.way, c.inPlace ? NavigationRoute::Way::InPlace : NavigationRoute::Way::Blocked)
          << c.url << (topLevel ? " (window)" : " (frame)");
    }
  }
}

TEST(NavigationRouteTest, NewWindowsOfBookAndWebAddressesAreCarriedOutInTheBooksWindow) {
  const struct {
    const char* url;
    bool bookWindow;
  } cases[] = {
      {"leafbook://book/pages/route.htm", true},
      {"https://www.example.com/", true},
      {"mailto:reader@example.com", true},
      {"about:blank", false},
      {"file:///C:/Windows/notepad.exe", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NewWindowOpensInBookWindow(c.url), c.bookWindow) << c.url;
}

}  // namespace
}  // namespace viewer
