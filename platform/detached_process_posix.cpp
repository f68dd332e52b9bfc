#include "platform/detached_process_posix.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform::posix {

void StartDetached(const std::vector<std::string>& arguments, bool searchPath) {
  if (arguments.empty()) return;
  // Built before forking: the children only call async-signal-safe functions.
  std::vector<char*> argv;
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

}  // namespace platform::posix
