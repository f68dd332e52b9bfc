#include "viewer/win32/own_file.h"

#include "viewer/zone_mark.h"

namespace viewer::win32 {

std::wstring OwnPath() {
  // A long path is cut to the room given: try again with more.
  for (DWORD room = MAX_PATH;; room *= 2) {
    std::wstring path(room, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), room);
    if (length == 0) return {};
    if (length < room) return std::wstring(path.c_str(), length);
  }
}

std::string OwnZoneMark() {
  // A stream is opened as "<file>:<stream name>" ("File Streams (Local File Systems)"). One
  // byte more than the longest mark is read, so that a longer stream shows as such.
  std::wstring stream = OwnPath();
  stream += L":Zone.Identifier";
  char text[kLongestZoneMark + 1];
  DWORD read = 0;
  const HANDLE file = CreateFileW(stream.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    if (!ReadFile(file, text, sizeof text, &read, nullptr)) read = 0;
    CloseHandle(file);
  }
  return ZoneMarkFor(std::string_view(text, read));
}

OwnFile::~OwnFile() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

bool OwnFile::Open(std::string& problem) {
  const std::wstring path = OwnPath();
  if (!path.empty()) {
    file_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  LARGE_INTEGER size;
  if (file_ == INVALID_HANDLE_VALUE || !GetFileSizeEx(file_, &size)) {
    char text[64];
    wsprintfA(text, "its own file cannot be read (error %lu)", GetLastError());
    problem = text;
    return false;
  }
  size_ = size.QuadPart;
  return true;
}

// The protocol's workers and the window's thread read at once. Each read names its offset in
// the OVERLAPPED structure, so the shared file pointer is never relied on; the handle is opened
// without FILE_FLAG_OVERLAPPED, whose reads the system serializes even when they name an
// OVERLAPPED structure (CreateFileW), each starting at the offset it names and returning once
// complete (ReadFile, on synchronous file handles).
bool OwnFile::ReadAt(std::int64_t offset, void* buffer, std::int64_t count) {
  auto* bytes = static_cast<char*>(buffer);
  while (count > 0) {
    OVERLAPPED place = {};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD chunk = count > (1 << 30) ? (1u << 30) : static_cast<DWORD>(count);
    DWORD read = 0;
    if (!ReadFile(file_, bytes, chunk, &read, &place) || read == 0) return false;
    bytes += read;
    offset += read;
    count -= read;
  }
  return true;
}

}  // namespace viewer::win32
