#include "platform/beep.h"

#include <windows.h>

namespace platform {

void PlayDefaultBeep() { MessageBeep(MB_OK); }

}  // namespace platform
