#pragma once
// The viewer's command line. Readers start a Leafbook without arguments; readers and
// administrators who want the files use "/extract DIR"; "/?" shows how.

#include <string>
#include <vector>

namespace viewer {

struct Launch {
  enum class Mode { View, Extract, Usage };
  Mode mode = Mode::View;
  std::string folder;   // Extract: the folder to unpack into, as given
  std::string problem;  // Usage: what was wrong with the arguments; empty for "/?"
};

// The launch that `arguments` (after the program's own name) ask for. Options begin with '/'
// or '-' and are matched in any letter case:
//   (nothing)        View
//   /extract DIR     Extract into DIR
//   /? or /help      Usage
// Anything else is Usage with a problem naming the argument.
Launch ParseCommandLine(const std::vector<std::string>& arguments);

// How to use the command line, for the usage box.
std::string UsageText();

}  // namespace viewer
