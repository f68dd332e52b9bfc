#pragma once
// The system side of file streams, implemented once per platform (file_stream_posix.cpp,
// file_stream_win32.cpp). Only file_stream.cpp calls these; each returns kNoFile or -1 on
// failure.

#include <cstdint>
#include <string>

#include "platform/file_stream.h"

namespace platform::file_system {

using NativeFile = FileStream::NativeFile;

NativeFile OpenForReading(const std::string& path);
NativeFile CreateForWriting(const std::string& path);
// Creates a new, uniquely named file in the folder of `finalPath`, exclusively (never one that
// exists), with a name of our own that works wherever a file at `finalPath` could be created;
// sets `temporaryPath`.
NativeFile CreateTemporaryBeside(const std::string& finalPath, std::string& temporaryPath);

// How the file at `path` could be replaced, found without changing it.
enum class Replacement {
  NoFile,       // nothing there yet
  ByMove,       // a file that a complete new one may be moved over
  InPlaceOnly,  // a file that may be written but not moved over (Windows: no right to delete it)
  Refused,      // read-only, in use, a folder, or not ours to write
};
Replacement ProbeReplacement(const std::string& path);
std::int64_t SizeOf(NativeFile file);
bool SeekTo(NativeFile file, std::int64_t offset);
std::int64_t ReadSome(NativeFile file, void* buffer, std::int64_t count);
std::int64_t WriteSome(NativeFile file, const void* buffer, std::int64_t count);
bool Close(NativeFile file);
// Moves `from` to `to`, replacing what `to` names only when `replace`.
bool MoveIntoPlace(const std::string& from, const std::string& to, bool replace);
void RemoveFile(const std::string& path);

}  // namespace platform::file_system
