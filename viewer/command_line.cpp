#include "viewer/command_line.h"

#include "platform/ascii_case.h"

namespace viewer {

namespace {

bool IsOption(const std::string& argument, const char* name) {
  return argument.size() > 1 && (argument[0] == '/' || argument[0] == '-') &&
         platform::SameTextIgnoringAsciiCase(std::string_view(argument).substr(1), name);
}

Launch Usage(std::string problem) { return {Launch::Mode::Usage, {}, std::move(problem)}; }

}  // namespace

Launch ParseCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  const std::string& first = arguments[0];
  if (IsOption(first, "?") || IsOption(first, "help")) {
    return arguments.size() == 1 ? Usage({}) : Usage("Unexpected argument: " + arguments[1]);
  }
  if (IsOption(first, "extract")) {
    if (arguments.size() < 2 || arguments[1].empty()) return Usage("/extract needs the folder to unpack into.");
    if (arguments.size() > 2) return Usage("Unexpected argument: " + arguments[2]);
    return {Launch::Mode::Extract, arguments[1], {}};
  }
  return Usage("Unknown argument: " + first);
}

std::string UsageText() {
  return "Usage:\r\n"
         "  (no arguments)\tshow the Leafbook\r\n"
         "  /extract DIR\tunpack every page and picture into the folder DIR\r\n"
         "  /?\t\tshow this help";
}

}  // namespace viewer
