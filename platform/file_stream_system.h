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
// Creates a new, uniquely named file in the folder of `finalPath`; sets `temporaryPath`.
NativeFile CreateTemporaryBeside(const std::string& finalPath, std::string& temporaryPath);
std::int64_t SizeOf(NativeFile file);
bool SeekTo(NativeFile file, std::int64_t offset);
std::int64_t ReadSome(NativeFile file, void* buffer, std::int64_t count);
std::int64_t WriteSome(NativeFile file, const void* buffer, std::int64_t count);
bool Close(NativeFile file);
// Moves `from` to `to`, replacing what `to` names only when `replace`.
bool MoveIntoPlace(const std::string& from, const std::string& to, bool replace);
void RemoveFile(const std::string& path);

}  // namespace platform::file_system
