#include "platform/paths.h"

namespace platform {
const PathStyle kNativePathStyle = PathStyle::Posix;
}
