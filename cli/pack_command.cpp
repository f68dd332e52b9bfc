// leafbook pack: a Leafbook straight from a folder, with the files that a drop of that folder
// on the wizard's list would add and the values given on the command line, checked and built
// as the wizard's Create button does.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/build_leafbook.h"
#include "cli/commands.h"
#include "cli/usage.h"
#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/text_file.h"
#include "platform/visible_text.h"
#include "project/UGlobal.h"
#include "project/build_inputs.h"
#include "project/site_files.h"

namespace cli {

namespace {

using project::ProjectField;

// The pages that make a site's home page, in order of preference, at the top of the folder.
constexpr std::array<const char*, 4> kHomePageNames{"index.htm", "index.html", "default.htm", "default.html"};
constexpr std::array<const char*, 4> kPageExtensions{".htm", ".html", ".shtm", ".shtml"};

bool IsPage(const std::string& path) {
  const std::string extension = platform::AsciiLowerCase(platform::ExtensionPart(path));
  for (const char* page : kPageExtensions)
    if (extension == page) return true;
  return false;
}

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == platform::PathSeparator()) path.pop_back();
  return path;
}

// The listed file that `relative` (with '/' or the system's separator) names below `folder`,
// letters A to Z compared without case as the list compares paths; raises UsageError naming
// `option` when there is none.
std::string ListedFileBelow(const std::vector<project::ProjectFile>& files, const std::string& folder,
                            const std::string& relative, const std::string& option) {
  std::string path = folder + relative;
  for (char& character : path) character = character == '/' ? platform::PathSeparator() : character;
  for (const project::ProjectFile& file : files)
    if (platform::SameTextIgnoringAsciiCase(file.Path, path)) return file.Path;
  throw UsageError(option + " " + platform::VisibleText(relative) + ": no such file below the folder");
}

// index.htm, index.html, default.htm or default.html at the top of the folder, else its only
// page; otherwise a usage error that lists the pages there.
std::string DefaultHomePage(const std::vector<project::ProjectFile>& files, const std::string& folder) {
  std::vector<const project::ProjectFile*> topPages;
  for (const project::ProjectFile& file : files)
    if (file.Folder == folder && IsPage(file.Name)) topPages.push_back(&file);
  for (const char* name : kHomePageNames)
    for (const project::ProjectFile* page : topPages)
      if (platform::AsciiLowerCase(page->Name) == name) return page->Path;
  if (topPages.size() == 1) return topPages.front()->Path;
  std::string candidates;
  for (const project::ProjectFile* page : topPages)
    candidates += (candidates.empty() ? "" : ", ") + platform::VisibleText(page->Name);
  throw UsageError("no home page: give --home PAGE (" +
                   (topPages.empty() ? std::string("there is no page at the top of the folder")
                                     : "pages at the top of the folder: " + candidates) +
                   ")");
}

}  // namespace

int RunPack(const std::vector<std::string>& args, Console& console) {
  const Arguments arguments(
      args,
      {"--output", "--name", "--version", "--home", "--intro", "--splash", "--about", "--about-file", "--homepage-url",
       "--ordering-url", "--stub", "--jobs", "--root", kFaceOptions[0], kFaceOptions[1], kFaceOptions[2]},
      {"--help", "--save"});
  if (arguments.Flag("--help")) {
    console.out << PackUsage();
    return kExitSuccess;
  }
  const std::string& given = arguments.Single("folder");
  const unsigned jobs = JobsOption(arguments);
  if (arguments.Value("--about") && arguments.Value("--about-file"))
    throw UsageError("give the About text with --about or --about-file, not both");
  if (arguments.Value("--root") && !arguments.Flag("--save")) throw UsageError("--root goes with --save");
  if (!platform::FolderExists(given)) {
    console.err << "leafbook: " << platform::VisibleText(given) << " is no folder\n";
    return kExitFailure;
  }

  // Full paths, as the wizard's list holds them, so that a saved product builds from anywhere.
  const std::string folder = platform::WithTrailingSeparator(WithoutTrailingSeparator(platform::FullPath(given)));
  const project::SiteFiles site = project::CollectSiteFiles({folder});
  // What the walk left out, said as the wizard says it after a drop; the build goes on.
  const std::string leftOut = ConsoleText(project::LeftOutMessage(site.skipped));
  for (std::size_t start = 0; start < leftOut.size();) {
    const std::size_t end = leftOut.find('\n', start);
    console.err << "leafbook: " << platform::VisibleText(leftOut.substr(start, end - start)) << "\n";
    start = end + 1;
  }

  project::ProjectRecord settings;
  const std::vector<project::ProjectFile> files = project::FilesToAdd({}, site.paths);
  for (const project::ProjectFile& file : files) settings.AppendFile(file);
  const std::string name = arguments.Value("--name").value_or(platform::FileNamePart(WithoutTrailingSeparator(folder)));
  settings.Set(ProjectField::ProductName, name);
  settings.Set(ProjectField::Version, arguments.Value("--version").value_or("1.0"));
  settings.Set(ProjectField::HomepageURL, arguments.Value("--homepage-url").value_or(""));
  settings.Set(ProjectField::OrderingURL, arguments.Value("--ordering-url").value_or(""));
  const auto home = arguments.Value("--home");
  settings.Set(ProjectField::HomePage,
               home ? ListedFileBelow(files, folder, *home, "--home") : DefaultHomePage(files, folder));
  if (const auto intro = arguments.Value("--intro"))
    settings.Set(ProjectField::IntroPage, ListedFileBelow(files, folder, *intro, "--intro"));
  if (const auto splash = arguments.Value("--splash")) {
    if (platform::AsciiLowerCase(platform::ExtensionPart(*splash)) != ".bmp")
      throw UsageError("--splash " + platform::VisibleText(*splash) + ": the splash picture is a .bmp file");
    settings.Set(ProjectField::SplashScreen, ListedFileBelow(files, folder, *splash, "--splash"));
  }
  if (const auto about = arguments.Value("--about")) settings.Set(ProjectField::AboutText, *about);
  if (const auto aboutFile = arguments.Value("--about-file"))
    settings.Set(ProjectField::AboutText, platform::ReadFileText(*aboutFile));
  // Without one, the About box names the publication, so that a folder alone makes a book.
  if (settings.Get(ProjectField::AboutText).empty() && !arguments.Value("--about") &&
      !arguments.Value("--about-file")) {
    settings.Set(ProjectField::AboutText,
                 settings.Get(ProjectField::ProductName) + " " + settings.Get(ProjectField::Version));
  }
  settings.Set(ProjectField::OutputFile, arguments.Value("--output").value_or(name + ".exe"));

  std::unique_ptr<project::IDataRoot> fixedRoot;
  if (const auto root = arguments.Value("--root")) fixedRoot = std::make_unique<project::FixedDataRoot>(*root);
  const project::IDataRoot& dataRoot = fixedRoot ? *fixedRoot : project::SystemDataRoot();
  // The same name check as the wizard's Project page and `leafbook build`: the name may become
  // a product folder, and it names the default output file.
  if (!ProductNameIsUsable(name, dataRoot.Get(), console)) return kExitFailure;
  if (arguments.Flag("--save")) {
    settings.Set(ProjectField::OutputFile, platform::FullPath(settings.Get(ProjectField::OutputFile)));
    project::SaveProject(settings, name, dataRoot);
  }
  const ValueOptions options{{"Product name", "--name"},
                             {"Product version", "--version"},
                             {"Home page", "--home"},
                             {"About text", "--about or --about-file"},
                             {"Output file name", "--output"}};
  return BuildLeafbook(settings, arguments.Value("--stub").value_or(project::StubPath(dataRoot)), jobs,
                       FaceOptionsOf(arguments, project::SiteIconPath(settings, folder)), options, console);
}

}  // namespace cli
