#include "viewer/pages.h"

#include <initializer_list>

#include "platform/ascii_case.h"
#include "viewer/book_url.h"
#include "viewer/web_links.h"
#include "viewer/windows_text.h"

namespace viewer {

namespace {

using package::HeaderText;

// A notice page titled `title` whose paragraph is `pieces`, every second of them (a name or
// detail from the book) HTML-escaped; appended piece by piece, which keeps the viewer stub small.
std::string NoticePage(std::string_view title, std::initializer_list<std::string_view> pieces) {
  std::string html = "<!DOCTYPE html>\r\n<html><head><meta charset=\"windows-1252\"><title>";
  html += title;
  html +=
      "</title>\r\n<style>body{font-family:Segoe UI,Tahoma,sans-serif;margin:2em;color:#222}"
      "h1{font-size:1.4em;font-weight:normal}</style></head>\r\n<body><h1>";
  html += title;
  html += "</h1>\r\n<p>";
  bool escaped = false;
  for (const std::string_view piece : pieces) {
    if (escaped)
      AppendHtmlEscaped(html, piece);
    else
      html += piece;
    escaped = !escaped;
  }
  html += "</p></body></html>\r\n";
  return html;
}

}  // namespace

Page PageOfField(std::string_view field, const EntryNames& names) {
  Page page;
  page.entry = names.FindPath(field);
  if (page.entry != kNoEntry) {
    page.kind = Page::Kind::Entry;
  } else {
    page.kind = IsWebAddress(field) ? Page::Kind::Web : Page::Kind::Missing;
    page.text = field;
  }
  return page;
}

bool StartsWithIntro(const package::LeafbookHeader& header, bool introShown) {
  return !introShown && !header.Text(HeaderText::IntroPage).empty();
}

Page StartPage(const package::LeafbookHeader& header, const EntryNames& names, bool introShown) {
  return StartsWithIntro(header, introShown) ? PageOfField(header.Text(HeaderText::IntroPage), names)
                                             : HomePage(header, names);
}

Page HomePage(const package::LeafbookHeader& header, const EntryNames& names) {
  return PageOfField(header.Text(HeaderText::HomePage), names);
}

std::string PageUrl(const Page& page, const EntryNames& names) {
  switch (page.kind) {
    case Page::Kind::Entry:
      return EntryUrl(names.Name(page.entry));
    case Page::Kind::Web:
      return page.text;
    case Page::Kind::Missing:
      break;
  }
  return MissingPageUrl(page.text);
}

std::size_t SplashEntry(const package::LeafbookHeader& header, const EntryNames& names) {
  const std::size_t entry = names.FindPath(header.Text(HeaderText::SplashScreen));
  if (entry == kNoEntry) return kNoEntry;
  const std::string& name = names.Name(entry);
  return name.size() > 4 && platform::SameTextIgnoringAsciiCase(std::string_view(name).substr(name.size() - 4), ".bmp")
             ? entry
             : kNoEntry;
}

std::string MissingPageHtml(std::string_view name) {
  return NoticePage("Page not found", {"The page &quot;", name, "&quot; is not part of this Leafbook."});
}

std::string DamagedEntryHtml(std::string_view name, std::string_view detail) {
  return NoticePage("Page damaged", {"The page &quot;", name,
                                     "&quot; cannot be shown: its data in this Leafbook is damaged (", detail, ")."});
}

std::string ProgramRefusedHtml(std::string_view name) {
  return NoticePage("Program not started", {"&quot;", name,
                                            "&quot; is a program or script. This Leafbook does not start programs, "
                                            "so that nothing it holds can run on your computer."});
}

}  // namespace viewer
