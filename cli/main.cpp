// The leafbook command-line tool.

#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  cli::Console console{std::cout, std::cerr, platform::StandardErrorIsTerminal()};
  const int code = cli::RunLeafbook(args, console);
  // Output that could not be written (a full disk, a closed pipe) is a failure of the work.
  if (!std::cout.flush()) {
    std::cerr << "leafbook: cannot write to standard output\n";
    return code == cli::kExitSuccess ? cli::kExitFailure : code;
  }
  return code;
}
