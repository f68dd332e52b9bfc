#include <windows.h>

#include <cwchar>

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

// The folder's path in UTF-16, for the wide search that tells which names the ANSI code page
// cannot spell (the ANSI search would hand back a look-alike or a '?').
std::wstring WideFromAnsi(const std::string& text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The name in the ANSI code page, or nothing when a character has no exact equivalent there.
// WC_NO_BEST_FIT_CHARS turns a character that would come back as another ("WideCharToMultiByte
// function": best-fit mappings) into the default character, which lpUsedDefaultChar reports.
// Where the ANSI code page is UTF-8 every name has its spelling, and the function refuses
// both the flag and lpUsedDefaultChar.
std::optional<std::string> ExactAnsiOf(const wchar_t* name) {
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(CP_ACP, flags, name, -1, nullptr, 0, nullptr, utf8 ? nullptr : &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, flags, name, -1, text.data(), length, nullptr, nullptr);
  text.pop_back();  // the terminating zero
  return text;
}

// An entry of a wide search as a folder walk sees it. A folder that is a reparse point (a
// symbolic link or a junction; "Reparse Point Tags": FindFirstFile sets
// FILE_ATTRIBUTE_REPARSE_POINT for them) is never entered: it may lead back to a parent.
WalkEntry WalkEntryOf(const std::string& folder, const WIN32_FIND_DATAW& found) {
  const std::optional<std::string> name = ExactAnsiOf(found.cFileName);
  if (!name) {
    std::string shown;  // for the report: the name's ASCII letters, '?' for the others
    for (const wchar_t* at = found.cFileName; *at != L'\0'; ++at)
      shown.push_back(*at < 0x80 ? static_cast<char>(*at) : '?');
    return {shown, WalkEntry::Kind::Skipped, SkipReason::OutsideCodePage};
  }
  const DWORD attributes = found.dwFileAttributes;
  if ((attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0 || name->starts_with('.'))
    return {*name, WalkEntry::Kind::Skipped, SkipReason::Hidden};
  const bool folderEntry = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (folderEntry && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return {*name, WalkEntry::Kind::Skipped, SkipReason::FolderLink};
  // The ANSI file calls take paths shorter than MAX_PATH characters; a folder's search adds
  // its separator and "*".
  const std::size_t room = folderEntry ? MAX_PATH - 2 : MAX_PATH;
  if (WideFromAnsi(folder + *name).size() >= room) return {*name, WalkEntry::Kind::Skipped, SkipReason::TooLong};
  return {*name, folderEntry ? WalkEntry::Kind::Folder : WalkEntry::Kind::File};
}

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

std::optional<std::vector<WalkEntry>> ReadWalkEntries(const std::string& folder) {
  WIN32_FIND_DATAW found;
  const SearchHandle search(FindFirstFileW(WideFromAnsi(folder + "*").c_str(), &found));
  if (!search.IsOpen()) return std::nullopt;
  std::vector<WalkEntry> entries;
  do {
    if (std::wcscmp(found.cFileName, L".") != 0 && std::wcscmp(found.cFileName, L"..") != 0)
      entries.push_back(WalkEntryOf(folder, found));
  } while (FindNextFileW(search.Get(), &found));
  // The search ends with ERROR_NO_MORE_FILES; anything else broke the listing part-way.
  if (GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
  return entries;
}

}  // namespace platform
