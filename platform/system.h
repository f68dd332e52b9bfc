#pragma once
// The small services of the system, each one call: the program's own file, the terminal, the
// default beep, the help viewer, opening with the shell, starting a program and the user's
// folder for state. One
// implementation per platform (system_win32.cpp, system_posix.cpp), picked by the build.
// Services with state or more than one call have modules of their own (file_stream.h,
// file_system.h, registry.h, paths.h, line_list.h).

#include <cstdint>
#include <string>

namespace platform {

// A window of the system, as the portable headers pass it around: an HWND on Windows, unused
// elsewhere. Only *_win32.cpp files and ui/win32 look inside.
using WindowHandle = void*;

// The full path of the running program's executable file. Raises platform::Exception
// ("Cannot find the program's own file") when the system cannot tell.
std::string ProgramPath();

// `path` as a full path: unchanged when it is one, else joined to the current folder
// (Windows: GetFullPathNameA, which also resolves "." and ".." parts). Links are not resolved.
// Raises platform::Exception ("Cannot find the current folder") when the system cannot tell.
std::string FullPath(const std::string& path);

// Whether the process's standard error goes to a terminal (a console window on Windows)
// rather than to a file or a pipe.
bool StandardErrorIsTerminal();

// Whether text written to standard output can be made bold with the terminal's escape
// sequences: a POSIX terminal other than TERM=dumb. Never on Windows, whose console shows
// those sequences only when the program switches on its virtual terminal processing.
bool StandardOutputShowsBold();

// The system's default beep (Windows: MessageBeep(MB_OK)). POSIX has no system sound to play:
// nothing happens.
void PlayDefaultBeep();

// Windows: WinHelpA(owner, helpFile, command, data); the viewer reports a missing file itself.
// POSIX has no such viewer: nothing happens.
void RunHelpCommand(WindowHandle owner, const std::string& helpFile, int command, std::uintptr_t data);

// Opens an address or a document with the shell's verb "open". Windows: ShellExecuteA(owner,
// "open", address, no parameters, no folder, SW_SHOW). POSIX: xdg-open with the address as its
// one argument, no shell in between. Whether the address could be opened is not reported: the
// shell tells the user itself, or nobody does.
void OpenWithShell(WindowHandle owner, const std::string& address);

// Starts the program file at `path` as a new process with no arguments, its window shown
// normally (SW_SHOWNORMAL), and returns at once without waiting for it. The whole path names
// the program, blanks and all: it is never split or passed through a shell. Windows: raises
// platform::Exception "Cannot start <path>: <the system's reason>" when the system refuses to
// start it (not a program, blocked by a policy, access denied). POSIX: the program starts in a
// detached process, and one that cannot run there is not reported.
void StartProgram(const std::string& path);

// Where programs keep what they remember for the user who runs them between runs. POSIX:
// $XDG_STATE_HOME when it is an absolute path, else $HOME/.local/state. Windows: the user's
// local application data folder. Raises platform::Exception when there is none.
std::string UserStateFolder();

}  // namespace platform
