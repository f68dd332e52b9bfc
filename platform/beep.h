#pragma once
// The system's default beep (Windows: MessageBeep(MB_OK)). POSIX has no system sound to play:
// nothing happens.

namespace platform {
void PlayDefaultBeep();
}
