#include "package/platform_extraction.h"

#include "platform/errors.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace package {

bool PlatformExtractionFolder::Prepare(std::string& message) {
  std::string failed;
  if (platform::CreateFolders(root_, failed)) return true;
  message = "cannot create the folder " + failed;
  return false;
}

PathKind PlatformExtractionFolder::KindOf(RelativePath path) {
  const std::string full = Describe(path);
  if (platform::IsLink(full)) return PathKind::Link;
  if (platform::FolderExists(full)) return PathKind::Folder;
  if (platform::FileExists(full)) return PathKind::File;
  return PathKind::Missing;
}

bool PlatformExtractionFolder::CreateFolder(RelativePath path, std::string& message) {
  const std::string full = Describe(path);
  if (platform::CreateFolder(full)) return true;
  message = "cannot create the folder " + full;
  return false;
}

bool PlatformExtractionFolder::WriteFile(RelativePath path, const std::uint8_t* bytes, std::size_t size, bool replace,
                                         std::string& message) {
  try {
    platform::ReplacingFile file(Describe(path));
    file.Stream().WriteBuffer(bytes, static_cast<std::int64_t>(size));
    file.Commit(replace ? platform::ReplacingFile::Existing::Replace : platform::ReplacingFile::Existing::Keep);
    return true;
  } catch (const platform::Exception& error) {
    message = error.Message();
    return false;
  }
}

std::string PlatformExtractionFolder::Describe(RelativePath path) {
  std::string full = root_;
  for (const std::string& part : path) {
    full = platform::WithTrailingSeparator(full);
    full += part;
  }
  return full;
}

}  // namespace package
