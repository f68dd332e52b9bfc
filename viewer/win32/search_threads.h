#pragma once
// The threads that the viewer's first search (and the contents) read the book's pages on: the
// protocol's worker that asks, and one more when the machine has more than one processor.
#include "platform/work_runner.h"

namespace viewer::win32 {

// The runner for the book's search (Book::ReadSearchWith); a constant object without state.
platform::IWorkRunner& SearchThreads();

}  // namespace viewer::win32
