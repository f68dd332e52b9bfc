#include <windows.h>

#include <atomic>
#include <cwchar>

#include "platform/file_stream_system.h"
#include "platform/file_system.h"

namespace platform::file_system {

namespace {

NativeFile Wrap(HANDLE file) {
  return file == INVALID_HANDLE_VALUE ? FileStream::kNoFile : reinterpret_cast<NativeFile>(file);
}
HANDLE Native(NativeFile file) { return reinterpret_cast<HANDLE>(file); }

std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  const int length =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
  return text;
}

// `path` as a full path with the \\?\ prefix, which lifts MAX_PATH from the wide functions: a
// temporary name beside a file whose path is just within MAX_PATH may pass it. Empty when the
// path cannot be made full.
std::wstring ExtendedPath(const std::string& path) {
  static const std::wstring kPrefix = L"\\\\?\\";
  const std::wstring wide = Wide(path);
  if (wide.rfind(kPrefix, 0) == 0) return wide;
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  if (full.rfind(L"\\\\.\\", 0) == 0) return full;                              // a device: \\.\name
  if (full.rfind(L"\\\\", 0) == 0) return kPrefix + L"UNC\\" + full.substr(2);  // \\server\share\...
  return kPrefix + full;
}

DWORD Chunk(std::int64_t count) { return static_cast<DWORD>(count < (1 << 30) ? count : (1 << 30)); }

}  // namespace

NativeFile OpenForReading(const std::string& path) {
  return Wrap(
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

NativeFile CreateForWriting(const std::string& path) {
  return Wrap(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          nullptr));
}

NativeFile CreateTemporaryBeside(const std::string& finalPath, std::string& temporaryPath) {
  static std::atomic<unsigned> counter{GetTickCount()};
  const std::wstring full = ExtendedPath(finalPath);
  const auto separator = full.find_last_of(L'\\');
  if (full.empty() || separator == std::wstring::npos) return FileStream::kNoFile;
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t name[32];
    std::swprintf(name, 32, L"~lb%04X%04X.tmp", static_cast<unsigned>(GetCurrentProcessId() & 0xFFFF),
                  counter++ & 0xFFFF);
    const std::wstring candidate = full.substr(0, separator + 1) + name;
    // CREATE_NEW: never a file that exists, someone else's temporary file least of all.
    const HANDLE file = CreateFileW(candidate.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      temporaryPath = Narrow(candidate);
      return Wrap(file);
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return FileStream::kNoFile;
  }
  return FileStream::kNoFile;
}

Replacement ProbeReplacement(const std::string& path) {
  // What a direct create cannot make, we do not make either.
  if (path.size() >= MAX_PATH) return Replacement::Refused;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Replacement::NoFile;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return Replacement::Refused;
  // Opened as a direct create opens it (no sharing: a file in use fails), without changing it.
  for (const DWORD access : {DWORD{GENERIC_WRITE | DELETE}, DWORD{GENERIC_WRITE}}) {
    const HANDLE file = CreateFileA(path.c_str(), access, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    CloseHandle(file);
    return (access & DELETE) != 0 ? Replacement::ByMove : Replacement::InPlaceOnly;
  }
  return Replacement::Refused;
}

std::int64_t SizeOf(NativeFile file) {
  LARGE_INTEGER size;
  return GetFileSizeEx(Native(file), &size) ? size.QuadPart : -1;
}

bool SeekTo(NativeFile file, std::int64_t offset) {
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  return SetFilePointerEx(Native(file), distance, nullptr, FILE_BEGIN) != 0;
}

std::int64_t ReadSome(NativeFile file, void* buffer, std::int64_t count) {
  DWORD moved = 0;
  return ReadFile(Native(file), buffer, Chunk(count), &moved, nullptr) ? moved : -1;
}

std::int64_t WriteSome(NativeFile file, const void* buffer, std::int64_t count) {
  DWORD moved = 0;
  return WriteFile(Native(file), buffer, Chunk(count), &moved, nullptr) ? moved : -1;
}

bool Close(NativeFile file) { return CloseHandle(Native(file)) != 0; }

bool MoveIntoPlace(const std::string& from, const std::string& to, bool replace) {
  if (!replace) return MoveWithoutReplacing(from, to);
  const std::wstring source = ExtendedPath(from), target = ExtendedPath(to);
  return !source.empty() && !target.empty() &&
         MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void RemoveFile(const std::string& path) { DeleteFileW(ExtendedPath(path).c_str()); }

}  // namespace platform::file_system
