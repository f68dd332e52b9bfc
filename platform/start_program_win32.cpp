#include <windows.h>

#include "platform/start_program.h"

namespace platform {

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

}  // namespace platform
