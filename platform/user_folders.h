#pragma once
// The folders where programs keep what they remember for the user who runs them: caches,
// which can always be made again, and state, which outlives a run.

#include <string>

namespace platform {

// POSIX: $XDG_CACHE_HOME when it is an absolute path, else $HOME/.cache. Windows: the user's
// local application data folder. Raises Exception when there is none.
std::string UserCacheFolder();

// POSIX: $XDG_STATE_HOME when it is an absolute path, else $HOME/.local/state. Windows: the
// user's local application data folder. Raises Exception when there is none.
std::string UserStateFolder();

}  // namespace platform
