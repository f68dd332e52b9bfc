#pragma once
// The common open and save dialogs (GetOpenFileNameA, GetSaveFileNameA). Internal to ui/win32.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/dialogs.h"

namespace ui::win32 {

class Win32Application;

enum class FileDialogKind { Open, Save };

std::unique_ptr<FileDialog> MakeFileDialog(Win32Application& app, FileDialogKind kind);

// The pieces of the conversion to and from the system's structures, for tests.
DWORD DialogFlags(const FileDialogOptions& options);
// "All Files\0*.*\0" for each filter, then a final zero.
std::string FilterText(const std::vector<FileFilter>& filters);
// The chosen paths from the dialog's buffer: one full path, or with several files a folder
// followed by names, each ended by a zero, the list by a second zero.
std::vector<std::string> ChosenPaths(const char* buffer, std::size_t size);

}  // namespace ui::win32
