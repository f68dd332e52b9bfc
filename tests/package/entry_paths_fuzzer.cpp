// Arbitrary entry paths (NUL-separated in the input) never map to a part that could leave the
// extraction folder or name a device.

#include <cstdlib>
#include <string>
#include <vector>

#include "package/entry_paths.h"

using namespace package;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> paths(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      paths.emplace_back();
    else
      paths.back().push_back(static_cast<char>(data[i]));
  }
  const auto targets = MapEntryPaths(paths);
  if (targets.size() != paths.size()) std::abort();
  for (const EntryTarget& target : targets) {
    if (target.refusal.empty() == target.parts.empty()) std::abort();
    for (const std::string& part : target.parts) {
      if (part.empty() || part == "." || part == "..") std::abort();
      if (part.find_first_of("\\/:<>\"|?*") != std::string::npos) std::abort();
      if (part.back() == '.' || part.back() == ' ') std::abort();
      const auto sanitized = SanitizeEntryPath(part);
      if (sanitized.parts.size() != 1 || sanitized.parts[0] != part) std::abort();  // safe parts stay as they are
    }
  }
  return 0;
}
