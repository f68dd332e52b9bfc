#include "platform/paths.h"

namespace platform {

namespace {

// The characters after which a file name starts.
std::string_view FolderDelimiters(PathStyle style) { return style == PathStyle::Windows ? "\\:" : "/"; }

// The length of the folder part: one past the last delimiter, 0 when there is none.
std::size_t FolderLength(std::string_view path, PathStyle style) {
  const auto last = path.find_last_of(FolderDelimiters(style));
  return last == std::string_view::npos ? 0 : last + 1;
}

}  // namespace

char PathSeparator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

std::string FolderPart(std::string_view path, PathStyle style) {
  return std::string(path.substr(0, FolderLength(path, style)));
}

std::string FileNamePart(std::string_view path, PathStyle style) {
  return std::string(path.substr(FolderLength(path, style)));
}

std::string ExtensionPart(std::string_view path, PathStyle style) {
  const std::string_view name = path.substr(FolderLength(path, style));
  const auto dot = name.find_last_of('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string WithTrailingSeparator(std::string_view path, PathStyle style) {
  std::string result(path);
  if (result.empty() || result.back() != PathSeparator(style)) result += PathSeparator(style);
  return result;
}

}  // namespace platform
