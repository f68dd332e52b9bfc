#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace platform {

const PathStyle kNativePathStyle = PathStyle::Windows;

std::string ProgramPath() {
  // GetModuleFileNameA cuts the path to the buffer and then returns the buffer's size:
  // grow until the whole path fits.
  for (DWORD capacity = MAX_PATH;; capacity *= 2) {
    std::string path(capacity, '\0');
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), capacity);
    if (length == 0) throw Exception("Cannot find the program's own file");
    if (length < capacity) {
      path.resize(length);
      return path;
    }
  }
}

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

bool StandardOutputShowsBold() { return false; }

void PlayDefaultBeep() { MessageBeep(MB_OK); }

void RunHelpCommand(WindowHandle owner, const std::string& helpFile, int command, std::uintptr_t data) {
  WinHelpA(static_cast<HWND>(owner), helpFile.c_str(), static_cast<UINT>(command), data);
}

void OpenWithShell(WindowHandle owner, const std::string& address) {
  ShellExecuteA(static_cast<HWND>(owner), "open", address.c_str(), nullptr, nullptr, SW_SHOW);
}

void StartProgram(const std::string& path) {
  // The program is named by lpApplicationName, so a path with blanks is never split into a
  // program and arguments; the command line only repeats it, quoted, as the program's own name.
  std::string commandLine = "\"" + path + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

namespace {

std::string LocalApplicationData() {
  char path[MAX_PATH];
  if (SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
    throw Exception("cannot find the user's local application data folder");
  return path;
}

}  // namespace

std::string UserCacheFolder() { return LocalApplicationData(); }

std::string UserStateFolder() { return LocalApplicationData(); }

}  // namespace platform
