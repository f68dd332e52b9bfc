#pragma once
// Our scheme "leafbook:" for this process only: registered with the system's URL machinery
// (the one the browser control fetches through), it serves the book's entries from memory,
// each expanded when the engine first asks for it (a large one on a worker thread, so that
// the window keeps responding), and resolves relative links between them.
// Nothing is written to disk, and nothing outlives the process.
#include <windows.h>

#include <urlmon.h>

#include "viewer/book.h"

namespace viewer::win32 {

// Registers the scheme for `book`, which must stay open until UnregisterBookProtocol.
// Returns the result of the registration.
HRESULT RegisterBookProtocol(Book& book);
void UnregisterBookProtocol();

}  // namespace viewer::win32
