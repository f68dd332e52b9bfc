#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace platform {

namespace {

// Runs `arguments[0]` with `arguments` (searched in PATH when `searchPath`) without waiting for
// it and without leaving a zombie behind: in a grandchild process that the system reaps.
// Returns once the intermediate child has ended. Failures are not reported.
void StartDetached(const std::vector<std::string>& arguments, bool searchPath) {
  if (arguments.empty()) return;
  // Built before forking: the children only call async-signal-safe functions.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    // The intermediate child ends at once, so the program runs as an orphan that init reaps.
    if (fork() == 0) {
      if (searchPath) {
        execvp(argv[0], argv.data());
      } else {
        execv(argv[0], argv.data());
      }
      _exit(127);
    }
    _exit(0);
  }
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace

const PathStyle kNativePathStyle = PathStyle::Posix;

std::string FullPath(const std::string& path) {
  if (path.starts_with('/')) return path;
  std::vector<char> folder(4096);
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) throw Exception("Cannot find the current folder");
    folder.resize(folder.size() * 2);
  }
  return WithTrailingSeparator(folder.data()) + (path == "." ? "" : path);
}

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

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

bool StandardOutputShowsBold() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDOUT_FILENO) == 1 && !(term != nullptr && std::string_view(term) == "dumb");
}

void PlayDefaultBeep() {}

void RunHelpCommand(WindowHandle, const std::string&, int, std::uintptr_t) {}

void OpenWithShell(WindowHandle, const std::string& address) { StartDetached({"xdg-open", address}, true); }

void StartProgram(const std::string& path) { StartDetached({path}, false); }

namespace {

// The folder that the variable `name` names when it is an absolute path, else `fallback` below
// the home folder.
std::string XdgFolder(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/')
    throw Exception(std::string("cannot find the user's folders: neither ") + name + " nor HOME is set");
  return std::string(home) + "/" + fallback;
}

}  // namespace

std::string UserStateFolder() { return XdgFolder("XDG_STATE_HOME", ".local/state"); }

}  // namespace platform
