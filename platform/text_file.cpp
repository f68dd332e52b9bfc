#include "platform/text_file.h"

#include "platform/file_stream.h"

namespace platform {

std::string ReadFileText(const std::string& path) {
  FileStream file = FileStream::OpenRead(path);
  std::string text;
  text.reserve(static_cast<std::size_t>(file.Size()));
  // Reads to the end rather than trusting the size, so a file that changes meanwhile is
  // still read whole.
  char block[64 * 1024];
  while (const std::int64_t count = file.Read(block, sizeof block)) text.append(block, static_cast<std::size_t>(count));
  return text;
}

void ReplaceFileText(const std::string& path, const std::string& text) {
  ReplacingFile file(path);
  file.Stream().WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  file.Commit();
}

}  // namespace platform
