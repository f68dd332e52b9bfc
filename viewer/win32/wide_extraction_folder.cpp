#include "viewer/win32/wide_extraction_folder.h"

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
  const std::size_t parent = path.rfind(L'\\');
  return parent > 4 && MakeFolders(path.substr(0, parent)) &&
         (CreateDirectoryW(path.c_str(), nullptr) || IsFolder(path));
}

}  // namespace

WideExtractionFolder::WideExtractionFolder(const std::wstring& root) {
  const DWORD size = GetFullPathNameW(root.c_str(), 0, nullptr, nullptr);
  shown_.resize(size);
  shown_.resize(size == 0 ? 0 : GetFullPathNameW(root.c_str(), size, shown_.data(), nullptr));
  if (shown_.empty()) shown_ = root;
  while (shown_.size() > 3 && shown_.back() == L'\\') shown_.pop_back();
  // Long paths in the "\\?\" form: "\\?\C:\..." and "\\?\UNC\server\share\...".
  native_ = shown_;
  if (shown_.rfind(L"\\\\", 0) != 0)
    native_.insert(0, L"\\\\?\\");
  else if (shown_.rfind(L"\\\\?\\", 0) != 0 && shown_.rfind(L"\\\\.\\", 0) != 0)
    native_.replace(0, 1, L"\\\\?\\UNC");
  if (native_.back() == L'\\') native_.pop_back();
}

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
  const std::wstring final = Native(path);
  // A new file under a fresh name in the same folder: never one that exists, never a link.
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (DWORD attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    wchar_t name[24];
    wsprintfW(name, L"\\~lb%08lx.tmp", GetTickCount() + attempt);
    temporary = Native(path.first(path.size() - 1)) + name;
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
    message.clear();
    return true;
  } else {
    message += Describe(path);
  }
  DeleteFileW(temporary.c_str());
  return false;
}

}  // namespace viewer::win32
