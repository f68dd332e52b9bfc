#include "platform/file_system.h"

#include "platform/paths.h"

namespace platform {

bool CreateFolders(const std::string& path, std::string& failed) {
  if (path.empty() || FolderExists(path)) return true;
  std::string parent = FolderPart(path);
  while (parent.size() > 1 && parent.back() == PathSeparator()) parent.pop_back();
  if (parent != path && !CreateFolders(parent, failed)) return false;
  // Another program may have made it meanwhile.
  if (CreateFolder(path) || FolderExists(path)) return true;
  failed = path;
  return false;
}

}  // namespace platform
