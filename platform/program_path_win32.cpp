#include <windows.h>

#include "platform/errors.h"
#include "platform/program_path.h"

namespace platform {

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

}  // namespace platform
