// The leafbook command-line tool.

#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Console console{std::cout, std::cerr, platform::StandardErrorIsTerminal()};
  const int code = RunLeafbook(args, console);
  std::cout.flush();
  return code;
}
