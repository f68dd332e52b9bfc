#include <windows.h>
// After windows.h.
#include <shlobj.h>

#include "platform/errors.h"
#include "platform/user_folders.h"

namespace platform {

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
