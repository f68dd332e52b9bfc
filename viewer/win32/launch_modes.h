#pragma once
// The viewer's ways of running besides showing the book in its window. Each returns the
// program's exit code.
#include <windows.h>

#include <string>

#include "viewer/book.h"
#include "viewer/win32/reader_store.h"

namespace viewer::win32 {

// "/extract DIR": unpacks every entry of `book` (read from `source`) into `folder` without a
// window, by the rules of `leafbook extract` without --force: each file written is named on
// the standard output, each entry left out on the standard error (see standard_output.h),
// then a summary. Exit code 0 when every entry was written, 1 otherwise; with nowhere to
// report to, a failure is shown in a box.
int ExtractBook(Book& book, package::IByteSource& source, const std::wstring& folder);

// "/?", or arguments the viewer does not know (`problem` says what was wrong): shows how to use
// the command line, on the standard output (the problem on the standard error) when there is
// one, else in a box. Exit code 0 for "/?", 2 for a wrong command line.
int ShowUsage(const std::string& caption, const std::string& problem);

// "/extract" on a Leafbook that cannot be read: the message on the standard error, else in a
// box. Exit code 1.
int ReportDamagedBook(const std::string& message);

// When the browser control cannot be made (`why` says what failed): unpacks the book into a
// fresh private folder in the user's temporary folder, opens its first page (the intro page
// once, as in the window) in the default browser and keeps a small window with the book's
// commands (Home, About, web page, Order) until the reader closes it; the folder goes then.
int ShowWithoutBrowserControl(HINSTANCE instance, Book& book, package::IByteSource& source, const ReaderStore& store,
                              const std::string& why);

// The user's temporary folder, with its separator at the end; empty when there is none. The
// viewer's private unpack folders are made there (package/unpack_folder.h).
std::wstring TemporaryFolder();

// Removes the unpack folders that viewers which were killed left in the temporary folder.
void SweepStaleUnpackFolders();

}  // namespace viewer::win32
