// The system's side of unpack folders on Windows, through the wide API so that any path works.
// A marker is held by an open handle that shares no delete access: nobody else can open it to
// delete it while the program that made it runs, and the system closes the handle when that
// program ends, however it ends.
//
// Written small, since the viewer stub carries it: the names that pass through the interface
// are the unpack folders' own, which are ASCII, so they are widened and narrowed character by
// character (a listed name beyond ASCII comes back with '?' for each such character, and no
// such name is an unpack folder's).

#include <windows.h>
// After windows.h: the system's random numbers (RtlGenRandom).
#include <ntsecapi.h>

#include <string_view>
#include <utility>

#include "package/temporary_folder.h"
#include "package/temporary_folder_win32.h"

namespace package {

namespace {

// Appends the ASCII `text` widened.
void AppendWidened(std::wstring& wide, std::string_view text) {
  for (const char c : text) wide.push_back(static_cast<wchar_t>(c));
}

// A handle, closed on every path.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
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
  explicit OpenMarker(HANDLE file) : file_(file) {}
  HANDLE File() const { return file_.Get(); }
  // Marks the file to go when its handle closes; false when the system refuses.
  bool DeleteOnRelease() const {
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(file_.Get(), FileDispositionInfo, &disposition, sizeof disposition) != 0;
  }

 private:
  Handle file_;
};

bool IsRealFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == FILE_ATTRIBUTE_DIRECTORY;
}

// Calls `visit` with each name that `pattern` (a folder's path ending in a backslash, then a
// pattern of names) matches, but "." and "..", and its attributes. False when the folder cannot
// be listed to its end (no match at all is a complete listing).
template <class Visit>
bool ForEachMatch(const std::wstring& pattern, Visit visit) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    const wchar_t* name = found.cFileName;
    if (!(name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'))))
      visit(name, found.dwFileAttributes);
  } while (FindNextFileW(search, &found));
  const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(search);
  return complete;
}

// Removes everything in `folder` (ending in a backslash) except `keep`, never following a
// link: a link or junction is removed itself.
bool RemoveContents(const std::wstring& folder, const wchar_t* keep) {
  bool removed = true;
  const bool listed = ForEachMatch(folder + L"*", [&](const wchar_t* name, DWORD attributes) {
    if (keep != nullptr && lstrcmpiW(name, keep) == 0) return;
    const std::wstring path = folder + name;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
      removed = DeleteFileW(path.c_str()) && removed;
      return;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) removed = RemoveContents(path + L"\\", nullptr) && removed;
    removed = RemoveDirectoryW(path.c_str()) && removed;
  });
  return listed && removed;
}

class Win32TemporaryFolder : public ITemporaryFolder {
 public:
  explicit Win32TemporaryFolder(std::wstring path) : path_(std::move(path)) {
    if (!path_.empty() && path_.back() != L'\\' && path_.back() != L'/') path_ += L'\\';
  }

  bool ListNames(std::string_view prefix, std::vector<std::string>& names) override {
    std::wstring pattern = path_;
    AppendWidened(pattern, prefix);
    pattern.push_back(L'*');
    return ForEachMatch(pattern, [&](const wchar_t* name, DWORD) {
      std::string narrow;
      for (; *name != L'\0'; ++name) narrow += *name < 0x80 ? static_cast<char>(*name) : '?';
      names.push_back(std::move(narrow));
    });
  }

  // The user's temporary folder is the user's own: what is in it counts as the user's.
  bool IsOwnFolder(const std::string& name) override { return IsRealFolder(Child(name)); }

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
    if (!IsRealFolder(folder)) return nullptr;
    // A new file only; shared for reading, never for deleting.
    const HANDLE file = CreateFileW(Marker(folder).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    auto marker = std::make_unique<OpenMarker>(file);
    DWORD written = 0;
    if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written != text.size()) {
      marker->DeleteOnRelease();
      return nullptr;
    }
    return marker;
  }

  MarkerState TakeMarker(const std::string& name, std::size_t limit, std::string& text,
                         std::unique_ptr<IMarkerHold>& hold) override {
    const std::wstring folder = Child(name);
    if (!IsRealFolder(folder)) return MarkerState::Absent;
    // Delete access, which a live holder shares with nobody; a link is opened as itself.
    const HANDLE file = CreateFileW(Marker(folder).c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return GetLastError() == ERROR_SHARING_VIOLATION ? MarkerState::Held : MarkerState::Absent;
    auto marker = std::make_unique<OpenMarker>(file);
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
      return MarkerState::Absent;
    text.assign(limit, '\0');
    DWORD got = 0;
    if (!ReadFile(file, text.data(), static_cast<DWORD>(limit), &got, nullptr)) got = 0;
    text.resize(got);
    hold = std::move(marker);
    return MarkerState::Taken;
  }

  bool RemoveFolder(const std::string& name, std::unique_ptr<IMarkerHold> hold) override {
    const std::wstring folder = Child(name);
    std::wstring markerName;
    AppendWidened(markerName, kUnpackMarkerName);
    if (!IsRealFolder(folder) || !RemoveContents(folder + L"\\", markerName.c_str())) return false;
    if (hold) {
      // The holder alone may delete the marker, through its own handle.
      if (!static_cast<const OpenMarker&>(*hold).DeleteOnRelease()) return false;
      hold.reset();
    } else if (!DeleteFileW(Marker(folder).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
      return false;
    }
    return RemoveDirectoryW(folder.c_str()) != 0;
  }

 private:
  std::wstring Child(const std::string& name) const {
    std::wstring child = path_;
    AppendWidened(child, name);
    return child;
  }
  static std::wstring Marker(const std::wstring& folder) {
    std::wstring marker = folder;
    marker.push_back(L'\\');
    AppendWidened(marker, kUnpackMarkerName);
    return marker;
  }

  std::wstring path_;
};

}  // namespace

std::unique_ptr<ITemporaryFolder> OpenTemporaryFolder(const std::string& path) {
  // The tools' paths are in the ANSI code page.
  const int size = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
  return std::make_unique<Win32TemporaryFolder>(wide);
}

std::unique_ptr<ITemporaryFolder> OpenTemporaryFolder(const std::wstring& path) {
  return std::make_unique<Win32TemporaryFolder>(path);
}

}  // namespace package
