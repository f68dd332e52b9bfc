#pragma once
// Temporary stand-in for the moved entry path mapping that lands from main; replaced on merge.
#include "cli/entry_paths.h"

namespace package {
using ::EntryTarget;
using ::MapEntryPaths;
using ::SanitizeEntryPath;
}  // namespace package
