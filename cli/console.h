#pragma once
// Where a command writes: its results to `out`, progress and errors to `err`. The program
// passes the process's standard streams; tests pass string streams.

#include <ostream>

namespace cli {

struct Console {
  std::ostream& out;
  std::ostream& err;
  bool errIsTerminal = false;  // progress redraws one line on a terminal, else prints lines
  bool outShowsBold = false;   // search marks its matches in bold, else between [ and ]
};

}  // namespace cli
