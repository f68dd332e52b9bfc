#include "package/entry_paths.h"

#include <algorithm>
#include <string_view>

#include "platform/ascii_case.h"

namespace package {

namespace {

constexpr std::string_view kSeparators = "\\/";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The path without what anchors it on a machine: "\\?\" or "\\.\", "UNC\server\share" or
// "\\server\share", a drive letter, and leading separators.
std::string_view DropAnchor(std::string_view path) {
  bool unc = false;
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == '?' || path[2] == '.') &&
      IsSeparator(path[3])) {
    path.remove_prefix(4);
    if (path.size() >= 4 && platform::SameTextIgnoringAsciiCase(path.substr(0, 3), "UNC") && IsSeparator(path[3])) {
      path.remove_prefix(4);
      unc = true;
    }
  } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    path.remove_prefix(2);
    unc = true;
  }
  if (unc) {
    // Server and share name the machine, not the publication's folders.
    for (int part = 0; part < 2; ++part) {
      path.remove_prefix(std::min(path.find_first_of(kSeparators), path.size()));
      while (!path.empty() && IsSeparator(path.front())) path.remove_prefix(1);
    }
  }
  if (path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
    path.remove_prefix(2);
  while (!path.empty() && IsSeparator(path.front())) path.remove_prefix(1);
  return path;
}

bool IsDeviceName(std::string_view part) {
  std::string_view base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  if (platform::ListHoldsIgnoringAsciiCase("CON PRN AUX NUL CONIN$ CONOUT$", base)) return true;
  // COM and LPT take a digit 1 to 9, or a superscript 1, 2 or 3 (0xB9, 0xB2, 0xB3 in the
  // ANSI code page), which Windows reserves as well.
  const auto digit = base.size() == 4 ? static_cast<unsigned char>(base[3]) : 0;
  return base.size() == 4 && platform::ListHoldsIgnoringAsciiCase("COM LPT", base.substr(0, 3)) &&
         ((digit >= '1' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3);
}

std::string SafePart(std::string_view part) {
  std::string safe(part);
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos) c = '_';
  }
  // Windows drops trailing dots and blanks, which would let two names meet.
  for (auto it = safe.rbegin(); it != safe.rend() && (*it == '.' || *it == ' '); ++it) *it = '_';
  if (IsDeviceName(safe)) safe.insert(safe.begin(), '_');
  return safe;
}

// Fills the fresh `target` with the safe parts of `entryPath`, or its refusal.
void Sanitize(std::string_view entryPath, EntryTarget& target) {
  std::string_view rest = DropAnchor(entryPath);
  while (!rest.empty()) {
    const std::string_view part = rest.substr(0, rest.find_first_of(kSeparators));
    rest.remove_prefix(part.size());
    if (!rest.empty()) rest.remove_prefix(1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (target.parts.empty()) {
        target.refusal = "its path climbs out of the extraction folder";
        return;
      }
      target.parts.pop_back();
      continue;
    }
    target.parts.push_back(SafePart(part));
  }
  if (target.parts.empty()) target.refusal = "its path names no file";
}

}  // namespace

EntryTarget SanitizeEntryPath(const std::string& entryPath) {
  EntryTarget target;
  Sanitize(entryPath, target);
  return target;
}

std::string JoinedName(const EntryTarget& target) {
  std::string name;
  for (const std::string& part : target.parts) {
    if (!name.empty()) name.push_back('/');
    name += part;
  }
  return name;
}

std::vector<EntryTarget> MapEntryPaths(const std::vector<std::string>& entryPaths) {
  std::vector<EntryTarget> targets(entryPaths.size());
  for (std::size_t index = 0; index < targets.size(); ++index) Sanitize(entryPaths[index], targets[index]);

  // The folders that every extractable entry starts with.
  const EntryTarget* first = nullptr;
  std::size_t common = 0;
  for (const EntryTarget& target : targets) {
    if (!target.refusal.empty()) continue;
    const std::size_t folders = target.parts.size() - 1;
    if (first == nullptr) {
      first = &target;
      common = folders;
      continue;
    }
    std::size_t shared = 0;
    while (shared < std::min(common, folders) &&
           platform::SameTextIgnoringAsciiCase(first->parts[shared], target.parts[shared]))
      ++shared;
    common = shared;
  }
  for (EntryTarget& target : targets)
    if (target.refusal.empty())
      target.parts.erase(target.parts.begin(), target.parts.begin() + static_cast<std::ptrdiff_t>(common));
  return targets;
}

}  // namespace package
