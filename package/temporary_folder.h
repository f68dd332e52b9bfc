#pragma once
// The system's side of unpack folders (package/unpack_folder.h), one implementation per
// platform: temporary_folder_posix.cpp, temporary_folder_win32.cpp. Without exceptions.

#include <memory>
#include <string>

#include "package/unpack_folder.h"

namespace package {

// The children of the folder at `path`, in the system's narrow encoding (the ANSI code page on
// Windows, as the tools' paths are). The folder is not opened here: each operation finds it
// afresh. Windows programs that hold wide paths have package/temporary_folder_win32.h.
std::unique_ptr<ITemporaryFolder> OpenTemporaryFolder(const std::string& path);

}  // namespace package
