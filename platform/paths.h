#pragma once
// Splitting and joining paths, for both path styles. Windows paths separate folders with a
// backslash and may start with a drive ("C:"), so their folder part also ends at the last
// colon; POSIX paths separate with '/'. Every function is pure: it looks at the text only,
// never at the file system. Text is bytes; nothing is normalised.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class PathStyle { Windows, Posix };

// The longest path, in characters, that the Windows ANSI file calls take: MAX_PATH (260)
// with the final zero.
inline constexpr std::size_t kLongestAnsiPath = 259;

// The style of the system the program was built for: Windows builds use backslash paths.
// Defined with the other facts of the system in system_<platform>.cpp.
extern const PathStyle kNativePathStyle;

// '\\' for Windows paths, '/' for POSIX paths.
char PathSeparator(PathStyle style = kNativePathStyle);

// The folder part: everything up to and including the last separator (on Windows also the
// last colon); empty when the path has neither. "C:\Site\a.htm" gives "C:\Site\".
std::string FolderPart(std::string_view path, PathStyle style = kNativePathStyle);

// The file-name part: everything after the folder part. "C:\Site\a.htm" gives "a.htm".
std::string FileNamePart(std::string_view path, PathStyle style = kNativePathStyle);

// The extension: from the last dot of the file-name part to the end, dot included; empty
// when the file-name part has no dot. "a.b.HTM" gives ".HTM"; "C:\x.d\readme" gives "".
std::string ExtensionPart(std::string_view path, PathStyle style = kNativePathStyle);

// The path with one separator at its end: unchanged when it already ends in one, the path
// followed by a separator otherwise ("" gives a lone separator).
std::string WithTrailingSeparator(std::string_view path, PathStyle style = kNativePathStyle);

}  // namespace platform
