#include <windows.h>

#include "platform/file_stream_system.h"
#include "platform/file_system.h"

namespace platform::file_system {

namespace {

NativeFile Wrap(HANDLE file) {
  return file == INVALID_HANDLE_VALUE ? FileStream::kNoFile : reinterpret_cast<NativeFile>(file);
}
HANDLE Native(NativeFile file) { return reinterpret_cast<HANDLE>(file); }

std::string FolderOf(const std::string& path) {
  const auto separator = path.find_last_of("\\/:");
  if (separator == std::string::npos) return ".";
  return path.substr(0, separator + 1);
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
  char name[MAX_PATH + 1];
  // Creates an empty, uniquely named file in the folder.
  if (GetTempFileNameA(FolderOf(finalPath).c_str(), "~lb", 0, name) == 0) return FileStream::kNoFile;
  const NativeFile file =
      Wrap(CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file == FileStream::kNoFile) {
    DeleteFileA(name);
    return FileStream::kNoFile;
  }
  temporaryPath = name;
  return file;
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
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void RemoveFile(const std::string& path) { DeleteFileA(path.c_str()); }

}  // namespace platform::file_system
