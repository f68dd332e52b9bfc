#pragma once
// A record of what the viewer did, for tests and the benchmark only: when the environment
// variable VELLORA_VIEWER_LOG names a file, the viewer appends one line per event to it, each
// beginning with the milliseconds since the program started:
//   <ms> navigate <address>                     the browser control was sent to an address
//   <ms> serve <address> <kind> <bytes> <hash>  the protocol answered (hash: FNV-1a, 64 bits)
//   <ms> splash <width>x<height>                the splash picture is shown
//   <ms> splash-closed                          and taken down
//   <ms> window                                 the main window is shown
//   <ms> intro-remembered                       the intro page is remembered as shown
//   <ms> browser-open <address>                 an address was handed to the default browser
//   <ms> document-open <path>                   an entry was written there for its default program
//   <ms> document-failed <message>              and could not be opened: the message shown
//   <ms> refused <address>                      a program entry's page is shown instead of it
//   <ms> new-window <address>                   a page's new window loads in the book's window
//   <ms> zoom <percent> <result>                the control was given a page zoom (its HRESULT)
//   <ms> script-error                           a page's script error was answered without a box
//   <ms> close                                  the main window closed
// It only ever writes that file; without the variable it does nothing at all.
#include <windows.h>

#include <cstdint>
#include <string_view>

namespace viewer::win32 {

// Opens the log named by the environment, if any. Call once at start.
void OpenRequestLog();
void CloseRequestLog();

// Appends "<ms> <event>" and a line end, when the log is open.
void LogEvent(std::string_view event);
void LogEvent(std::string_view event, std::string_view detail);
// The FNV-1a 64-bit hash of `bytes`, as 16 hex digits.
void LogServed(std::string_view url, std::string_view kind, const std::uint8_t* bytes, std::size_t size);

}  // namespace viewer::win32
