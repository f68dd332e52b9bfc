#include <windows.h>

#include "platform/beep.h"

namespace platform {

void PlayDefaultBeep() { MessageBeep(MB_OK); }

}  // namespace platform
