#pragma once
// The leafbook tool run as its main function runs it, with its output captured.

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

// Runs `leafbook args...`; `errIsTerminal` tells the tool that its error stream is a terminal.
inline ToolRun Leafbook(const std::vector<std::string>& args, bool errIsTerminal = false) {
  std::ostringstream out, err;
  cli::Console console{out, err, errIsTerminal};
  const int code = cli::RunLeafbook(args, console);
  return {code, out.str(), err.str()};
}
