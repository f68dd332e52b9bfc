#include "viewer/win32/wide_extraction_folder.h"

#include <utility>

#include "viewer/win32/wide_text.h"

namespace viewer::win32 {

namespace {

constexpr DWORD kLargestWrite = 1u << 30;

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Creates the folder `path` ("\\?\" form) and the missing ones above it.
bool MakeFolders(const std::wstring& path) {
  if (CreateDirectoryW(path.c_str(), nullptr) || IsFolder(path)) return true;
  if (GetLastError() != ERROR_PATH_NOT_FOUND) return false;
  const std::size_t parent = std::wstring_view(path).rfind(L'\\');
  return parent != std::wstring_view::npos && parent > 4 && MakeFolders(std::wstring(path.c_str(), parent)) &&
         (CreateDirectoryW(path.c_str(), nullptr) || IsFolder(path));
}

// `path` made full (a relative path is taken from the current folder; as given when the
// system cannot), without separators at its end unless it is a drive's root ("C:\").
std::wstring FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD length = size == 0 ? 0 : GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  full = length == 0 || length >= size ? path : std::wstring(full.c_str(), length);
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return full;
}

// The full path `full` in the long paths' form: "\\?\C:\..." and "\\?\UNC\server\share\...";
// a path in that form or a device's ("\\.\") is kept. No separator at its end.
std::wstring LongForm(const std::wstring& full) {
  const bool unc = full.size() >= 2 && full[0] == L'\\' && full[1] == L'\\';
  const bool prefixed = unc && full.size() >= 4 && (full[2] == L'?' || full[2] == L'.') && full[3] == L'\\';
  std::wstring native(prefixed ? L"" : unc ? L"\\\\?\\UNC" : L"\\\\?\\");
  native += full.c_str() + (unc && !prefixed ? 1 : 0);
  if (native.back() == L'\\') native.pop_back();
  return native;
}

// Writes `mark` as the "Zone.Identifier" stream of the file `path` ("\\?\" form), replacing
// any. A file system without streams (FAT, many network shares) refuses it: the file stays as
// it is, as the system's own downloads do there ("Attachment Manager"), without a word.
void WriteZoneMark(const std::wstring& path, const std::string& mark) {
  std::wstring stream = path;
  stream += L":Zone.Identifier";
  const HANDLE file =
      CreateFileW(stream.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(file, mark.data(), static_cast<DWORD>(mark.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

WideExtractionFolder::WideExtractionFolder(const std::wstring& root, std::string zoneMark)
    : shown_(FullPath(root)), native_(LongForm(shown_)), zoneMark_(std::move(zoneMark)) {}

std::wstring WideExtractionFolder::Native(package::RelativePath path) const {
  std::wstring native = native_;
  for (const std::string& part : path) {
    native += L'\\';
    native += WideOfAnsi(part);
  }
  return native;
}

std::string WideExtractionFolder::Describe(package::RelativePath path) {
  std::wstring shown = shown_;
  for (const std::string& part : path) {
    if (shown.back() != L'\\') shown += L'\\';
    shown += WideOfAnsi(part);
  }
  return Utf8Of(shown.c_str());
}

bool WideExtractionFolder::Prepare(std::string& message) {
  if (MakeFolders(native_)) return true;
  message = "cannot create the folder ";
  message += Describe({});
  return false;
}

package::PathKind WideExtractionFolder::KindOf(package::RelativePath path) {
  const DWORD attributes = GetFileAttributesW(Native(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return package::PathKind::Missing;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return package::PathKind::Link;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? package::PathKind::Folder : package::PathKind::File;
}

bool WideExtractionFolder::CreateFolder(package::RelativePath path, std::string& message) {
  if (CreateDirectoryW(Native(path).c_str(), nullptr)) return true;
  message = "cannot create the folder ";
  message += Describe(path);
  return false;
}

bool WideExtractionFolder::WriteFile(package::RelativePath path, const std::uint8_t* bytes, std::size_t size,
                                     bool replace, std::string& message) {
  const std::wstring folder = Native(path.first(path.size() - 1));
  std::wstring final = folder;
  final += L'\\';
  final += WideOfAnsi(path.back());
  // A new file under a fresh name in the same folder: never one that exists, never a link. The
  // name's eight digits are written in place (the rest of it has the same length every time).
  std::wstring temporary = folder;
  temporary += L"\\~lb00000000.tmp";
  wchar_t* const digits = temporary.data() + folder.size() + 4;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (DWORD attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    wsprintfW(digits, L"%08lx.tmp", GetTickCount() + attempt);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  message = "Cannot create file ";
  if (file == INVALID_HANDLE_VALUE) {
    message += Describe(path);
    return false;
  }
  bool written = true;
  for (std::size_t done = 0; written && done < size;) {
    const DWORD chunk = size - done < kLargestWrite ? static_cast<DWORD>(size - done) : kLargestWrite;
    DWORD moved = 0;
    written = ::WriteFile(file, bytes + done, chunk, &moved, nullptr) && moved == chunk;
    done += moved;
  }
  if (!CloseHandle(file) || !written) {
    message = "Stream write error";
  } else if (MoveFileExW(temporary.c_str(), final.c_str(),
                         MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0))) {
    // Marked in place, before anyone is handed the file: a stream moves with its file on
    // Windows, but not everywhere the viewer runs.
    WriteZoneMark(final, zoneMark_);
    message.clear();
    return true;
  } else {
    message += Describe(path);
  }
  DeleteFileW(temporary.c_str());
  return false;
}

}  // namespace viewer::win32
