// leafbook view: a Leafbook read in the desktop's web browser, for readers without Windows.

#include "cli/arguments.h"
#include "cli/book_cache.h"
#include "cli/commands.h"
#include "cli/extract_report.h"
#include "cli/usage.h"
#include "compression/lzh.h"
#include "package/leafbook_reader.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/text_file.h"
#include "platform/visible_text.h"
#include "search/book_search.h"
#include "viewer/entry_names.h"
#include "viewer/pages.h"
#include "viewer/search_pages.h"

namespace cli {

namespace {

constexpr const char* kToolFolder = "vellora-leafbook";
constexpr const char* kOwnPage = "page.htm";
constexpr const char* kContentsPage = "contents.htm";

// The unpacked file of an entry, by its name below the entries' common folder.
std::string EntryFile(const CachedBook& cached, const std::string& name) {
  std::string path = platform::WithTrailingSeparator(cached.entries);
  for (const char c : name) path.push_back(c == '/' ? platform::PathSeparator() : c);
  return path;
}

// Writes one of the viewer's own pages into the publication's folder and returns its path.
std::string OwnPage(const CachedBook& cached, const std::string& html) {
  std::string path = platform::WithTrailingSeparator(cached.folder) + kOwnPage;
  platform::ReplaceFileText(path, html);
  return path;
}

// The contents page beside the publication's unpacked pages, linking to them; written when they
// were unpacked afresh or the page is missing. Returns its path.
std::string ContentsPage(const CachedBook& cached, const package::LeafbookHeader& header, package::IByteSource& source,
                         const package::LeafbookLayout& layout, const viewer::EntryNames& names, Console& console) {
  std::string path = platform::WithTrailingSeparator(cached.folder) + kContentsPage;
  if (!cached.unpacked && platform::FileExists(path)) return path;
  search::BookSearch engine(source, layout, names.All());
  // The entries' folder lies inside the publication's folder: the links are relative to it.
  const std::string pageRoot = cached.entries.substr(platform::WithTrailingSeparator(cached.folder).size()) + "/";
  for (const search::SkippedEntry& skipped : engine.Skipped())
    console.err << "leafbook: " << platform::VisibleText(skipped.name)
                << " is damaged and is left out of the contents (" << platform::VisibleText(skipped.problem) << ")\n";
  platform::ReplaceFileText(
      path, viewer::ContentsHtml(platform::VisibleText(header.Text(package::HeaderText::ProductName)), engine.Pages(),
                                 engine.Skipped(), {pageRoot, ""}));
  return path;
}

// What to open for `page`: an unpacked file, a web address, or a page of the viewer's own.
std::string AddressOf(const viewer::Page& page, const viewer::EntryNames& names, const CachedBook& cached,
                      package::IByteSource& source, const package::LeafbookLayout& layout) {
  switch (page.kind) {
    case viewer::Page::Kind::Web:
      return page.text;
    case viewer::Page::Kind::Missing:
      return OwnPage(cached, viewer::MissingPageHtml(page.text));
    case viewer::Page::Kind::Entry:
      break;
  }
  const std::string& name = names.Name(page.entry);
  std::string file = EntryFile(cached, name);
  if (platform::FileExists(file)) return file;
  // Not unpacked: its payload is damaged (or the file was taken from the cache since).
  const auto tables = compression::ObtainDecoderTables();
  package::ExpandedFile expanded;
  package::LeafbookProblem problem;
  if (!package::ExpandEntry(source, layout, page.entry, *tables, expanded, problem))
    return OwnPage(cached, viewer::DamagedEntryHtml(name, problem.what));
  return OwnPage(cached, viewer::MissingPageHtml(name));
}

}  // namespace

int RunView(const std::vector<std::string>& args, Console& console) {
  const Arguments arguments(args, {}, {"--help"});
  if (arguments.Flag("--help")) {
    console.out << ViewUsage();
    return kExitSuccess;
  }
  const std::string& path = arguments.Single("Leafbook file");

  package::FileSource source(path);
  package::LeafbookReader reader(source, path);
  const package::LeafbookHeader& header = reader.Header();
  const std::string key = PublicationKey(header);
  const std::string cacheRoot = platform::WithTrailingSeparator(platform::UserCacheFolder()) + kToolFolder;
  const std::string stateRoot = platform::WithTrailingSeparator(platform::UserStateFolder()) + kToolFolder;

  ExtractReport report(reader.Layout(), path, console, false);
  const CachedBook cached =
      UnpackIntoCache(cacheRoot, key, LeafbookStamp(source, reader.Layout()), source, reader.Layout(), report);
  if (cached.unpacked)
    console.out << "Unpacked " << cached.counts.written << " of " << reader.Entries().size() << " entries to "
                << cached.entries << "\n";

  const viewer::EntryNames names(package::EntryPaths(reader.Layout()));
  const bool introShown = IntroShown(stateRoot, key);
  const std::string contents = ContentsPage(cached, header, source, reader.Layout(), names, console);
  const viewer::Page start = viewer::StartPage(header, names, introShown);
  // A book without a home page opens at its contents.
  const bool noHomePage = start.kind == viewer::Page::Kind::Missing && start.text.empty();
  const std::string address = noHomePage ? contents : AddressOf(start, names, cached, source, reader.Layout());
  platform::OpenWithShell(nullptr, address);
  console.out << "Opened " << platform::VisibleText(address) << "\n";
  if (viewer::StartsWithIntro(header, introShown)) RememberIntroShown(stateRoot, key);
  return cached.counts.failed == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace cli
