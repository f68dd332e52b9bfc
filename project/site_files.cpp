#include "project/site_files.h"

#include <array>
#include <cstddef>
#include <unordered_set>

#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace project {

namespace {

using platform::SkipReason;

constexpr std::size_t kNamedPerReason = 10;

struct ReasonText {
  SkipReason reason;
  const char* one;   // the line for one entry
  const char* many;  // the line for several, after their count
  bool named;        // whether the entries' paths follow
};

// In the order the message lists them.
constexpr std::array<ReasonText, 5> kReasons{{
    {SkipReason::Unreadable, "1 folder that could not be read", "folders that could not be read", true},
    {SkipReason::FolderLink, "1 link to a folder, not followed", "links to folders, not followed", true},
    {SkipReason::OutsideCodePage, "1 name with letters outside the system's code page",
     "names with letters outside the system's code page", true},
    {SkipReason::TooLong, "1 path that is too long", "paths that are too long", true},
    {SkipReason::Hidden, "1 hidden or system file or folder, or name starting with a dot",
     "hidden or system files or folders, or names starting with a dot", false},
}};

}  // namespace

SiteFiles CollectSiteFiles(const std::vector<std::string>& dropped) {
  SiteFiles site;
  for (const std::string& path : dropped) {
    if (platform::FolderExists(path)) {
      platform::FolderWalk walk = platform::WalkFolder(path);
      site.paths.insert(site.paths.end(), walk.files.begin(), walk.files.end());
      site.skipped.insert(site.skipped.end(), walk.skipped.begin(), walk.skipped.end());
    } else if (platform::FileExists(path)) {
      site.paths.push_back(path);
    }
  }
  return site;
}

std::vector<ProjectFile> FilesToAdd(const std::vector<ProjectFile>& listed, const std::vector<std::string>& paths) {
  std::unordered_set<std::string> known;
  for (const ProjectFile& file : listed) known.insert(platform::AsciiLowerCase(file.Path));
  std::vector<ProjectFile> added;
  for (const std::string& path : paths) {
    if (known.insert(platform::AsciiLowerCase(path)).second)
      added.push_back({platform::FileNamePart(path), platform::FolderPart(path), path});
  }
  return added;
}

std::string LeftOutMessage(const std::vector<platform::WalkSkip>& skipped) {
  if (skipped.empty()) return "";
  std::string message = std::to_string(skipped.size()) +
                        (skipped.size() == 1 ? " file or folder was" : " files or folders were") + " left out:\r\n";
  for (const ReasonText& text : kReasons) {
    std::vector<const std::string*> paths;
    for (const platform::WalkSkip& skip : skipped)
      if (skip.reason == text.reason) paths.push_back(&skip.path);
    if (paths.empty()) continue;
    message += " - ";
    message += paths.size() == 1 ? std::string(text.one) : std::to_string(paths.size()) + " " + text.many;
    message += text.named ? ":\r\n" : "\r\n";
    if (!text.named) continue;
    for (std::size_t at = 0; at < paths.size() && at < kNamedPerReason; ++at) message += "    " + *paths[at] + "\r\n";
    if (paths.size() > kNamedPerReason)
      message += "    and " + std::to_string(paths.size() - kNamedPerReason) + " more\r\n";
  }
  return message;
}

}  // namespace project
