#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace platform {

const PathStyle kNativePathStyle = PathStyle::Windows;

namespace {

// The system's text for an error code (FormatMessage, in the user's language), without its
// final line break; the code itself when the system has no text for it.
std::string SystemErrorText(DWORD error) {
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length == 0 ? "" : std::string(text, length);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' '))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(error) : message;
}

}  // namespace

// GetFullPathNameA answers the length it needs, terminating zero included, when the buffer is
// too small, else the length written without it; 0 on failure ("GetFullPathNameA function").
std::string FullPath(const std::string& path) {
  std::string full(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) throw Exception("Cannot find the current folder");
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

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
  if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    const DWORD error = GetLastError();
    throw Exception("Cannot start " + path + ": " + SystemErrorText(error));
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

namespace {

std::string LocalApplicationData() {
  char path[MAX_PATH];
  if (SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
    throw Exception("cannot find the user's local application data folder");
  return path;
}

}  // namespace

std::string UserStateFolder() { return LocalApplicationData(); }

}  // namespace platform
