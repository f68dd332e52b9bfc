#include <windows.h>

#include "platform/file_system.h"

namespace platform {

namespace {

// The attributes of `path`, or INVALID_FILE_ATTRIBUTES when it does not exist.
DWORD AttributesOf(const std::string& path) { return GetFileAttributesA(path.c_str()); }

// The entries that a listing passes over.
constexpr DWORD kSkippedAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | file_attributes::kVolumeLabel;

// Closes a search handle on every path.
class SearchHandle {
 public:
  explicit SearchHandle(HANDLE handle) : handle_(handle) {}
  SearchHandle(const SearchHandle&) = delete;
  SearchHandle& operator=(const SearchHandle&) = delete;
  ~SearchHandle() {
    if (IsOpen()) FindClose(handle_);
  }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

bool FolderExists(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsLink(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool CreateFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

std::vector<FolderEntry> ListFolder(const std::string& folder, const std::string& pattern) {
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAA found;
  const SearchHandle search(FindFirstFileA((folder + pattern).c_str(), &found));
  if (!search.IsOpen()) return entries;
  do {
    if ((found.dwFileAttributes & kSkippedAttributes) == 0)
      entries.push_back({found.cFileName, found.dwFileAttributes});
  } while (FindNextFileA(search.Get(), &found));
  return entries;
}

}  // namespace platform
