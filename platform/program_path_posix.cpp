#include <unistd.h>

#include "platform/errors.h"
#include "platform/program_path.h"

namespace platform {

std::string ProgramPath() {
  // readlink neither ends the text with a zero nor says whether it was cut: grow until the
  // link's whole target fits with room to spare.
  for (std::size_t capacity = 256;; capacity *= 2) {
    std::string path(capacity, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), capacity);
    if (length < 0) throw Exception("Cannot find the program's own file");
    if (static_cast<std::size_t>(length) < capacity) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
  }
}

}  // namespace platform
