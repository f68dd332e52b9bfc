#include "viewer/search_pages.h"

#include <cstddef>
#include <cstdint>

#include "platform/text_pieces.h"
#include "platform/visible_text.h"
#include "viewer/book_url.h"
#include "viewer/windows_text.h"

namespace viewer {

namespace {

// Sizes in em and percent only, so that the text size and the zoom scale everything.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;margin:1em 2em;line-height:1.4;max-width:50em}"
    "form{margin:0 0 1em}input{font-size:100%;width:20em;max-width:70%}button{font-size:100%}"
    "ol,ul{padding-left:1.5em}li{margin:0 0 .8em}.name{color:#555;font-size:90%}"
    "h2{font-size:110%;margin:1.2em 0 .4em}";

// The pages are appended to one string piece by piece, which keeps the viewer stub small.

// The page's head. Its title is `lead` (words of ours, which need no escaping) followed by
// `title`.
void AddPageStart(std::string& html, std::string_view lead, std::string_view title) {
  html +=
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
      "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\"><title>";
  html += lead;
  AppendHtmlEscaped(html, title);
  html += "</title><style>";
  html += kStyle;
  html += "</style></head><body>\n";
}

// An entry's name (Windows-1252 or UTF-8 bytes) as UTF-8 text for the page.
void AddName(std::string& html, std::string_view name) { AppendHtmlEscaped(html, platform::VisibleText(name)); }

void AddPageLink(std::string& html, const search::BookPage& page, const SearchPageLinks& links) {
  html += "<a href=\"";
  AppendHtmlEscaped(html, links.pageRoot);
  AppendHtmlEscaped(html, EncodedEntryName(page.name));
  html += "\">";
  AppendHtmlEscaped(html, page.title);
  html += "</a>";
}

void AddSearchBox(std::string& html, std::string_view query, const SearchPageLinks& links) {
  if (links.formAction.empty()) return;
  html += "<form method=\"get\" action=\"";
  AppendHtmlEscaped(html, links.formAction);
  html += "\" accept-charset=\"utf-8\"><input type=\"search\" name=\"q\" value=\"";
  AppendHtmlEscaped(html, query);
  html += "\" aria-label=\"Search this book\" autofocus> <button type=\"submit\">Search</button></form>\n";
}

// The damaged entries left out, and the page's end.
void AddPageEnd(std::string& html, const std::vector<search::SkippedEntry>& skipped) {
  if (!skipped.empty()) {
    html += "<h2>Pages left out because their data is damaged</h2><ul>\n";
    for (const search::SkippedEntry& entry : skipped) {
      html += "<li>";
      AddName(html, entry.name);
      html += " (";
      AppendHtmlEscaped(html, entry.problem);
      html += ")</li>\n";
    }
    html += "</ul>\n";
  }
  html += "</body></html>\n";
}

std::string_view FolderOf(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
}

}  // namespace

std::string SearchResultsHtml(std::string_view query, const search::SearchOutcome& outcome,
                              const std::vector<search::BookPage>& pages, std::size_t shown,
                              const SearchPageLinks& links) {
  std::string html;
  AddPageStart(html, "Search: ", query);
  AddSearchBox(html, query, links);
  const std::size_t found = outcome.results.size();
  if (outcome.query.terms.empty()) {
    html += "<p>Type the words to find. Put a phrase in double quotes.</p>\n";
  } else if (found == 0) {
    html += outcome.query.terms.size() > 1 ? "<p>No page holds all of &quot;" : "<p>No page holds &quot;";
    AppendHtmlEscaped(html, query);
    html += "&quot;.</p>\n";
  } else {
    html += "<p>";
    platform::AppendDecimal(html, static_cast<std::int64_t>(found));
    html += found == 1 ? " page found" : " pages found";
    if (found > shown) {
      html += ", the first ";
      platform::AppendDecimal(html, static_cast<std::int64_t>(shown));
      html += " shown";
    }
    html += ".</p>\n<ol>\n";
    for (std::size_t rank = 0; rank < found && rank < shown; ++rank) {
      const search::SearchResult& result = outcome.results[rank];
      const search::BookPage& page = pages[result.page];
      html += "<li>";
      AddPageLink(html, page, links);
      html += " <span class=\"name\">";
      AddName(html, page.name);
      html += "</span><br>";
      for (const search::SnippetPart& part : result.snippet) {
        if (part.marked) html += "<b>";
        AppendHtmlEscaped(html, part.text);
        if (part.marked) html += "</b>";
      }
      html += "</li>\n";
    }
    html += "</ol>\n";
  }
  AddPageEnd(html, outcome.skipped);
  return html;
}

std::string ContentsHtml(std::string_view bookTitle, const std::vector<search::BookPage>& pages,
                         const std::vector<search::SkippedEntry>& skipped, const SearchPageLinks& links) {
  std::string title = "Contents";
  if (!bookTitle.empty()) title.append(" of ").append(bookTitle);
  std::string html;
  AddPageStart(html, "", title);
  AddSearchBox(html, "", links);
  html += "<h1>";
  AppendHtmlEscaped(html, title);
  html += "</h1>\n";
  if (pages.empty()) html += "<p>This Leafbook holds no pages.</p>\n";
  // Folders in the order of their first page; each folder's pages in book order.
  std::vector<std::string_view> folders;
  for (const search::BookPage& page : pages) {
    const std::string_view folder = FolderOf(page.name);
    bool known = false;
    for (const std::string_view seen : folders) known = known || seen == folder;
    if (!known) folders.push_back(folder);
  }
  for (const std::string_view folder : folders) {
    if (!folder.empty()) {
      html += "<h2>";
      AddName(html, folder);
      html += "</h2>\n";
    }
    html += "<ul>\n";
    for (const search::BookPage& page : pages) {
      if (FolderOf(page.name) != folder) continue;
      html += "<li>";
      AddPageLink(html, page, links);
      html += "</li>\n";
    }
    html += "</ul>\n";
  }
  AddPageEnd(html, skipped);
  return html;
}

}  // namespace viewer
