#include "ui/win32/dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>

#include "platform/errors.h"
#include "ui/form.h"
#include "ui/win32/application.h"

namespace ui::win32 {

namespace {

// Room for the names of many files chosen at once.
constexpr std::size_t kBufferSize = 256 * 1024;

class Win32FileDialog : public FileDialog {
 public:
  Win32FileDialog(Win32Application& app, FileDialogKind kind) : app_(app), kind_(kind) {}

  bool Execute() override {
    std::vector<char> buffer(kBufferSize, '\0');
    settings.fileName.copy(buffer.data(), std::min(settings.fileName.size(), kBufferSize - 2));
    const std::string filter = FilterText(settings.filters);

    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = app_.DialogOwner();
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = buffer.data();
    request.nMaxFile = static_cast<DWORD>(buffer.size());
    request.lpstrInitialDir = settings.initialDir.empty() ? nullptr : settings.initialDir.c_str();
    request.lpstrTitle = settings.title.empty() ? nullptr : settings.title.c_str();
    request.lpstrDefExt = settings.defaultExt.empty() ? nullptr : settings.defaultExt.c_str();
    request.Flags = DialogFlags(settings.options);

    const BOOL ok = kind_ == FileDialogKind::Open ? GetOpenFileNameA(&request) : GetSaveFileNameA(&request);
    if (!ok) {
      // Cancel leaves no error code; anything else is a failure the author must hear of.
      if (const DWORD error = CommDlgExtendedError(); error != 0) {
        char code[16];
        std::snprintf(code, sizeof code, "%04lX", static_cast<unsigned long>(error));
        throw platform::Exception(std::string("The file dialog failed (error ") + code + ")");
      }
      return false;
    }
    files_ = ChosenPaths(buffer.data(), buffer.size());
    return true;
  }

 private:
  Win32Application& app_;
  FileDialogKind kind_;
};

}  // namespace

DWORD DialogFlags(const FileDialogOptions& options) {
  DWORD flags = OFN_EXPLORER;
  if (options.allowMultiSelect) flags |= OFN_ALLOWMULTISELECT;
  if (options.pathMustExist) flags |= OFN_PATHMUSTEXIST;
  if (options.fileMustExist) flags |= OFN_FILEMUSTEXIST;
  if (options.createPrompt) flags |= OFN_CREATEPROMPT;
  if (options.hideReadOnly) flags |= OFN_HIDEREADONLY;
  if (options.enableSizing) flags |= OFN_ENABLESIZING;
  return flags;
}

std::string FilterText(const std::vector<FileFilter>& filters) {
  std::string text;
  for (const FileFilter& filter : filters) {
    text += filter.description;
    text += '\0';
    text += filter.pattern;
    text += '\0';
  }
  text += '\0';
  return text;
}

std::vector<std::string> ChosenPaths(const char* buffer, std::size_t size) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at < size && buffer[at] != '\0') {
    std::size_t end = at;
    while (end < size && buffer[end] != '\0') ++end;
    parts.emplace_back(buffer + at, end - at);
    at = end + 1;
  }
  if (parts.size() <= 1) return parts;
  // A folder, then names in it.
  std::string folder = parts.front();
  if (folder.back() != '\\') folder += '\\';
  std::vector<std::string> paths;
  for (std::size_t index = 1; index < parts.size(); ++index) paths.push_back(folder + parts[index]);
  return paths;
}

std::unique_ptr<FileDialog> MakeFileDialog(Win32Application& app, FileDialogKind kind) {
  return std::make_unique<Win32FileDialog>(app, kind);
}

}  // namespace ui::win32
