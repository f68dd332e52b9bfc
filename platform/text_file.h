#pragma once
// Whole files as byte strings.

#include <string>

namespace platform {

// Reads every byte of an existing file. The file is opened for reading while others may
// still read it. Raises EFOpenError ("Cannot open file %s") when it cannot be opened and
// EReadError ("Stream read error") when reading fails.
std::string ReadFileText(const std::string& path);

// Replaces the file at `path` with `text`, or creates it, through a ReplacingFile
// (platform/file_stream.h): the text is written to a temporary file beside it, which takes the
// file's place only once it is complete and closed, so a failure leaves the old file as it was
// and no temporary file behind. Raises EFCreateError ("Cannot create file %s", naming `path`)
// when the file may not be replaced (read-only, in use) or cannot be created or put in place,
// and EWriteError ("Stream write error") when the text cannot be written to the end.
void ReplaceFileText(const std::string& path, const std::string& text);

}  // namespace platform
