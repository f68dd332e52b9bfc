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

std::string PageStart(std::string_view title) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
         "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\"><title>" +
         HtmlEscape(title) + "</title><style>" + std::string(kStyle) + "</style></head><body>\n";
}

// An entry's name (Windows-1252 or UTF-8 bytes) as UTF-8 text for the page.
std::string NameText(std::string_view name) { return HtmlEscape(platform::VisibleText(name)); }

std::string PageLink(const search::BookPage& page, const SearchPageLinks& links) {
  return "<a href=\"" + HtmlEscape(links.pageRoot + EncodedEntryName(page.name)) + "\">" + HtmlEscape(page.title) +
         "</a>";
}

std::string SearchBox(std::string_view query, const SearchPageLinks& links) {
  if (links.formAction.empty()) return {};
  return "<form method=\"get\" action=\"" + HtmlEscape(links.formAction) +
         "\" accept-charset=\"utf-8\"><input type=\"search\" name=\"q\" value=\"" + HtmlEscape(query) +
         "\" aria-label=\"Search this book\" autofocus> <button type=\"submit\">Search</button></form>\n";
}

std::string SkippedList(const std::vector<search::SkippedEntry>& skipped) {
  if (skipped.empty()) return {};
  std::string html = "<h2>Pages left out because their data is damaged</h2><ul>\n";
  for (const search::SkippedEntry& entry : skipped)
    html += "<li>" + NameText(entry.name) + " (" + HtmlEscape(entry.problem) + ")</li>\n";
  return html + "</ul>\n";
}

std::string FolderOf(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? std::string_view() : name.substr(0, slash));
}

}  // namespace

std::string SearchResultsHtml(std::string_view query, const search::SearchOutcome& outcome,
                              const std::vector<search::BookPage>& pages, std::size_t shown,
                              const SearchPageLinks& links) {
  std::string html = PageStart("Search: " + std::string(query)) + SearchBox(query, links);
  const std::size_t found = outcome.results.size();
  if (outcome.query.terms.empty()) {
    html += "<p>Type the words to find. Put a phrase in double quotes.</p>\n";
  } else if (found == 0) {
    html += "<p>No page holds " + std::string(outcome.query.terms.size() > 1 ? "all of " : "") + "&quot;" +
            HtmlEscape(query) + "&quot;.</p>\n";
  } else {
    html +=
        platform::NumberedText(found == 1 ? "<p>% page found" : "<p>% pages found", {static_cast<std::int64_t>(found)});
    if (found > shown) html += platform::NumberedText(", the first % shown", {static_cast<std::int64_t>(shown)});
    html += ".</p>\n<ol>\n";
    for (std::size_t rank = 0; rank < found && rank < shown; ++rank) {
      const search::SearchResult& result = outcome.results[rank];
      const search::BookPage& page = pages[result.page];
      html += "<li>" + PageLink(page, links) + " <span class=\"name\">" + NameText(page.name) + "</span><br>";
      for (const search::SnippetPart& part : result.snippet)
        html += part.marked ? "<b>" + HtmlEscape(part.text) + "</b>" : HtmlEscape(part.text);
      html += "</li>\n";
    }
    html += "</ol>\n";
  }
  return html + SkippedList(outcome.skipped) + "</body></html>\n";
}

std::string ContentsHtml(std::string_view bookTitle, const std::vector<search::BookPage>& pages,
                         const std::vector<search::SkippedEntry>& skipped, const SearchPageLinks& links) {
  const std::string title = "Contents" + (bookTitle.empty() ? std::string() : " of " + std::string(bookTitle));
  std::string html = PageStart(title) + SearchBox("", links) + "<h1>" + HtmlEscape(title) + "</h1>\n";
  if (pages.empty()) html += "<p>This Leafbook holds no pages.</p>\n";
  // Folders in the order of their first page; each folder's pages in book order.
  std::vector<std::string> folders;
  for (const search::BookPage& page : pages) {
    const std::string folder = FolderOf(page.name);
    bool known = false;
    for (const std::string& seen : folders) known = known || seen == folder;
    if (!known) folders.push_back(folder);
  }
  for (const std::string& folder : folders) {
    if (!folder.empty()) html += "<h2>" + NameText(folder) + "</h2>\n";
    html += "<ul>\n";
    for (const search::BookPage& page : pages)
      if (FolderOf(page.name) == folder) html += "<li>" + PageLink(page, links) + "</li>\n";
    html += "</ul>\n";
  }
  return html + SkippedList(skipped) + "</body></html>\n";
}

}  // namespace viewer
