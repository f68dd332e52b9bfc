#include "project/product_name.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/ascii_case.h"
#include "platform/paths.h"

namespace project {

namespace {

// "Naming Files, Paths, and Namespaces" (Microsoft): these characters are reserved in file
// and folder names; so are the characters 1 to 31, a name ending in a dot or a blank (the
// system strips them, so the folder made is not the one named), and the device names below,
// also when an extension follows them.
constexpr std::string_view kReservedCharacters = "\\/:*?\"<>|";
constexpr std::array<std::string_view, 22> kDeviceNames = {
    "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
    "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};

// The store's longest file name in a product folder, with the separator before it.
constexpr std::string_view kLongestFileInFolder = "\\navigation.dat";

constexpr const char* kProblemStart = "The product name cannot be used as a folder name: ";

std::string Problem(const std::string& reason) { return kProblemStart + reason + "."; }

bool IsDeviceName(std::string_view name) {
  // The part before the first dot counts: "NUL.txt" is the device NUL too.
  const std::string base = platform::AsciiLowerCase(name.substr(0, name.find('.')));
  for (const std::string_view device : kDeviceNames) {
    if (base == device) return true;
  }
  return false;
}

}  // namespace

std::size_t LongestProductName(const std::string& dataRoot) {
  const std::size_t taken = dataRoot.size() + kLongestFileInFolder.size();
  return taken >= platform::kLongestAnsiPath ? 0 : platform::kLongestAnsiPath - taken;
}

std::string ProductNameProblem(const std::string& name, const std::string& dataRoot) {
  if (name.empty()) return {};
  for (const char character : name) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "%02X", byte);
      return Problem(std::string("it holds the control character 0x") + code);
    }
    if (kReservedCharacters.find(character) != std::string_view::npos)
      return Problem(std::string("it holds the character \"") + character +
                     "\", and a folder name cannot hold any of \\ / : * ? \" < > |");
  }
  if (name.back() == '.') return Problem("it ends in a dot");
  if (name.back() == ' ') return Problem("it ends in a blank");
  if (IsDeviceName(name)) {
    // Built by appending: gcc 12's -Wrestrict misreads "literal" + std::string&& at -O3.
    std::string problem = "\"";
    problem.append(name, 0, name.find('.')).append("\" is a device name of Windows");
    return Problem(problem);
  }
  if (const std::size_t longest = LongestProductName(dataRoot); name.size() > longest) {
    std::string problem = "it has ";
    problem.append(std::to_string(name.size()))
        .append(" characters, and the data root ")
        .append(dataRoot)
        .append(" leaves room for ")
        .append(std::to_string(longest));
    return Problem(problem);
  }
  return {};
}

}  // namespace project
