// The system's side of unpack folders on Windows, through the wide API so that any path works
// (names within the folder pass through the interface as UTF-8).
// A marker is held by an open handle that shares no delete access: nobody else can open it to
// delete it while the program that made it runs, and the system closes the handle when that
// program ends, however it ends.

#include <windows.h>
// After windows.h: the system's random numbers (RtlGenRandom).
#include <ntsecapi.h>

#include <utility>

#include "package/temporary_folder.h"
#include "package/temporary_folder_win32.h"

namespace package {

namespace {

// Text in the code page `codePage` as UTF-16.
std::wstring Wide(const std::string& text, UINT codePage = CP_UTF8) {
  const int size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
  narrow.pop_back();  // the terminating zero
  return narrow;
}

// A handle, closed on every path.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&&) = delete;
  ~Handle() {
    if (IsOpen()) CloseHandle(handle_);
  }
  HANDLE Get() const { return handle_; }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

class OpenMarker : public IMarkerHold {
 public:
  explicit OpenMarker(Handle file) : file_(std::move(file)) {}
  HANDLE File() const { return file_.Get(); }
  // Marks the file to go when its handle closes; false when the system refuses.
  bool DeleteOnRelease() {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file_.Get(), FileDispositionInfo, &disposition, sizeof disposition) != 0;
  }

 private:
  Handle file_;
};

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

bool IsRealFolder(DWORD attributes) {
  return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// Removes a file, read-only or not.
bool RemoveFile(const std::wstring& path, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
    SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  return DeleteFileW(path.c_str()) != 0;
}

// Removes everything in `folder` (ending in a backslash) except `keep`, never following a
// link: a link or junction is removed itself.
bool RemoveContents(const std::wstring& folder, const wchar_t* keep) {
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  bool removed = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L".." || (keep != nullptr && lstrcmpiW(name.c_str(), keep) == 0)) continue;
    const std::wstring path = folder + name;
    const DWORD attributes = found.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      removed = RemoveFile(path, attributes) && removed;
      continue;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) removed = RemoveContents(path + L"\\", nullptr) && removed;
    removed = RemoveDirectoryW(path.c_str()) != 0 && removed;
  } while (FindNextFileW(search, &found));
  const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(search);
  return removed && complete;
}

class Win32TemporaryFolder : public ITemporaryFolder {
 public:
  explicit Win32TemporaryFolder(std::wstring path) : path_(std::move(path)) {
    if (!path_.empty() && path_.back() != L'\\' && path_.back() != L'/') path_.push_back(L'\\');
  }

  bool ListNames(std::vector<std::string>& names) override {
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW((path_ + L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(Utf8(found.cFileName));
    } while (FindNextFileW(search, &found));
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(search);
    return complete;
  }

  // The user's temporary folder is the user's own: what is in it counts as the user's.
  bool IsOwnFolder(const std::string& name) override { return IsRealFolder(GetFileAttributesW(Child(name).c_str())); }

  std::uint64_t RandomNumber() override {
    std::uint64_t random = 0;
    if (RtlGenRandom(&random, sizeof random)) return random;
    // Without the system's randomness a clash is likelier, never harmful: a taken name is
    // passed over.
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<std::uint64_t>(counter.QuadPart) ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 40);
  }

  bool CreateFolder(const std::string& name) override { return CreateDirectoryW(Child(name).c_str(), nullptr) != 0; }

  std::unique_ptr<IMarkerHold> CreateMarker(const std::string& name, const std::string& text) override {
    const std::wstring folder = Child(name);
    if (!IsRealFolder(GetFileAttributesW(folder.c_str()))) return nullptr;
    const std::wstring path = folder + L"\\" + Wide(kUnpackMarkerName);
    // A new file only; shared for reading, never for deleting.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) return nullptr;
    DWORD written = 0;
    auto marker = std::make_unique<OpenMarker>(std::move(file));
    if (!WriteFile(marker->File(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
      marker->DeleteOnRelease();
      return nullptr;
    }
    return marker;
  }

  MarkerState TakeMarker(const std::string& name, std::size_t limit, std::string& text,
                         std::unique_ptr<IMarkerHold>& hold) override {
    const std::wstring folder = Child(name);
    if (!IsRealFolder(GetFileAttributesW(folder.c_str()))) return MarkerState::Absent;
    const std::wstring path = folder + L"\\" + Wide(kUnpackMarkerName);
    // Delete access, which a live holder shares with nobody; a link is opened as itself.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsOpen()) return GetLastError() == ERROR_SHARING_VIOLATION ? MarkerState::Held : MarkerState::Absent;
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file.Get(), &information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
      return MarkerState::Absent;
    text.assign(limit, '\0');
    DWORD got = 0;
    if (!ReadFile(file.Get(), text.data(), static_cast<DWORD>(limit), &got, nullptr)) got = 0;
    text.resize(got);
    hold = std::make_unique<OpenMarker>(std::move(file));
    return MarkerState::Taken;
  }

  bool RemoveFolder(const std::string& name, std::unique_ptr<IMarkerHold> hold) override {
    const std::wstring folder = Child(name);
    if (!IsRealFolder(GetFileAttributesW(folder.c_str()))) return false;
    const std::wstring marker = Wide(kUnpackMarkerName);
    if (!RemoveContents(folder + L"\\", marker.c_str())) return false;
    if (hold) {
      // The holder alone may delete the marker, through its own handle.
      if (!static_cast<OpenMarker&>(*hold).DeleteOnRelease()) return false;
      hold.reset();
    } else if (!DeleteFileW((folder + L"\\" + marker).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
      return false;
    }
    return RemoveDirectoryW(folder.c_str()) != 0;
  }

 private:
  std::wstring Child(const std::string& name) const { return path_ + Wide(name); }

  std::wstring path_;
};

}  // namespace

std::unique_ptr<ITemporaryFolder> OpenTemporaryFolder(const std::string& path) {
  return std::make_unique<Win32TemporaryFolder>(Wide(path, CP_ACP));
}

std::unique_ptr<ITemporaryFolder> OpenTemporaryFolder(const std::wstring& path) {
  return std::make_unique<Win32TemporaryFolder>(path);
}

}  // namespace package
