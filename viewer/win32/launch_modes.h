#pragma once
// The viewer's ways of running besides showing the book in its window. Each returns the
// program's exit code.
#include <windows.h>

#include <string>

#include "viewer/book.h"

namespace viewer::win32 {

// "/extract DIR": unpacks every entry of `book` into `folder` without a window.
int ExtractBook(Book& book, const std::wstring& folder);

// "/?", or arguments the viewer does not know (`problem` says what was wrong): shows how to use
// the command line. Exit code 0 for "/?", 2 for a wrong command line.
int ShowUsage(const std::string& caption, const std::string& problem);

// When the browser control cannot be made or cannot show the first page (`why` says what
// failed): shows the book another way.
int ShowWithoutBrowserControl(Book& book, const std::string& why);

}  // namespace viewer::win32
