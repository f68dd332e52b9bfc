#include "platform/beep.h"

namespace platform {

void PlayDefaultBeep() {}

}  // namespace platform
