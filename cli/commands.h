#pragma once
// The leafbook tool's commands. Each takes the arguments after its name and returns the
// process's exit code:
//   0  success
//   1  the work failed (a missing value, a file that cannot be read or written, a damaged
//      Leafbook); the message is on the error stream
//   2  wrong usage; the message and a hint are on the error stream

#include <string>
#include <vector>

#include "cli/console.h"

namespace cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The whole tool: `args` are the words after the program's name.
int RunLeafbook(const std::vector<std::string>& args, Console& console);

int RunBuild(const std::vector<std::string>& args, Console& console);
int RunPack(const std::vector<std::string>& args, Console& console);
int RunList(const std::vector<std::string>& args, Console& console);
int RunVerify(const std::vector<std::string>& args, Console& console);
int RunExtract(const std::vector<std::string>& args, Console& console);
int RunView(const std::vector<std::string>& args, Console& console);
int RunServe(const std::vector<std::string>& args, Console& console);
int RunSearch(const std::vector<std::string>& args, Console& console);

}  // namespace cli
