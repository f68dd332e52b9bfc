#pragma once
// The arguments that the program was started with, after its own name, as the narrow texts
// that the rest of the program works with: paths in the system's own spelling, which on
// Windows is the ANSI code page (the file functions that take them are the A functions).
//
// POSIX: argv as it is. Windows: the command line as the system keeps it, in UTF-16 (the C
// runtime's argv has already replaced every character outside the ANSI code page by a
// look-alike or "?"), split by the system's rules (CommandLineToArgvW) and converted to the ANSI
// code page. An argument with characters outside the code page is converted through its short
// (8.3) form: the short form of its longest part that exists, followed by the rest, which must
// be in the code page. Raises platform::Exception, naming the argument, when it has no such
// form: the file system keeps no short names there, or the name does not exist yet.

#include <string>
#include <vector>

namespace platform {

std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace platform
