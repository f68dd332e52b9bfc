#include <cstdlib>

#include "platform/errors.h"
#include "platform/user_folders.h"

namespace platform {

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

std::string UserCacheFolder() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

std::string UserStateFolder() { return XdgFolder("XDG_STATE_HOME", ".local/state"); }

}  // namespace platform
