// leafbook extract: every entry of a Leafbook written below a folder, safely.

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/usage.h"
#include "cli/visible_text.h"
#include "package/entry_paths.h"
#include "package/leafbook_reader.h"
#include "platform/errors.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/links.h"
#include "platform/paths.h"

namespace cli {

namespace {

class ExtractRefused : public platform::Exception {
 public:
  using platform::Exception::Exception;
};

// Creates `folder` and the folders above it that are missing.
void CreateFolders(const std::string& folder) {
  if (folder.empty() || platform::FolderExists(folder)) return;
  std::string parent = platform::FolderPart(folder);
  while (parent.size() > 1 && parent.back() == platform::PathSeparator()) parent.pop_back();
  if (parent != folder) CreateFolders(parent);
  if (!platform::CreateFolder(folder) && !platform::FolderExists(folder))
    throw platform::Exception("cannot create the folder " + folder);
}

// The folder below `root` for the target's folder parts, created level by level; a level
// that is a link, or a file, stops the entry.
std::string PrepareFolder(const std::string& root, const package::EntryTarget& target) {
  std::string folder = root;
  for (std::size_t i = 0; i + 1 < target.parts.size(); ++i) {
    folder = platform::WithTrailingSeparator(folder) + target.parts[i];
    if (platform::IsLink(folder)) throw ExtractRefused(folder + " is a link; links are not followed");
    if (platform::FolderExists(folder)) continue;
    if (platform::FileExists(folder)) throw ExtractRefused(folder + " is a file where a folder is needed");
    if (!platform::CreateFolder(folder)) throw platform::Exception("cannot create the folder " + folder);
  }
  return platform::WithTrailingSeparator(folder) + target.parts.back();
}

std::string Shown(const package::EntryTarget& target) {
  std::string shown;
  for (const std::string& part : target.parts) shown += (shown.empty() ? "" : "/") + part;
  return shown;
}

}  // namespace

int RunExtract(const std::vector<std::string>& args, Console& console) {
  const Arguments arguments(args, {"--to"}, {"--force", "--help"});
  if (arguments.Flag("--help")) {
    console.out << ExtractUsage();
    return kExitSuccess;
  }
  const std::string& path = arguments.Single("Leafbook file");
  const auto root = arguments.Value("--to");
  if (!root || root->empty()) throw UsageError("missing --to DIR");
  const bool force = arguments.Flag("--force");

  package::FileSource source(path);
  package::LeafbookReader reader(source, path);
  std::vector<std::string> entryPaths;
  for (const auto& entry : reader.Entries()) entryPaths.push_back(entry.Path);
  const std::vector<package::EntryTarget> targets = package::MapEntryPaths(entryPaths);
  CreateFolders(*root);

  std::size_t written = 0, failed = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const package::EntryTarget& target = targets[i];
    try {
      if (!target.refusal.empty()) throw ExtractRefused(target.refusal);
      const std::string finalPath = PrepareFolder(*root, target);
      if (platform::FolderExists(finalPath) && !platform::IsLink(finalPath))
        throw ExtractRefused(finalPath + " is a folder");
      if (!force && (platform::IsLink(finalPath) || platform::FileExists(finalPath)))
        throw ExtractRefused(finalPath + " exists (--force replaces it)");
      const std::vector<std::uint8_t> bytes = reader.Extract(i);
      // Under a temporary name until complete: a failure leaves no half-written file, and the
      // move replaces a link at the final name rather than writing through it.
      platform::ReplacingFile file(finalPath);
      file.Stream().WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
      file.Commit();
      console.out << VisibleText(Shown(target)) << "\n";
      ++written;
    } catch (const platform::Exception& error) {
      console.err << "leafbook: entry " << i << " (" << VisibleText(entryPaths[i])
                  << "): " << VisibleText(error.Message()) << "\n";
      ++failed;
    }
  }
  console.out << "Extracted " << written << " of " << targets.size() << " entries to " << VisibleText(*root) << "\n";
  return failed == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace cli
