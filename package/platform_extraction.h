#pragma once
// The extraction folder of package/extraction.h on the platform's own files and folders
// (platform/), for the tools: what the platform raises comes back as a failed operation with
// its message.

#include <string>

#include "package/extraction.h"

namespace package {

class PlatformExtractionFolder : public IExtractionFolder {
 public:
  // `root` is the extraction folder's path, as the user gave it.
  explicit PlatformExtractionFolder(std::string root) : root_(std::move(root)) {}

  bool Prepare(std::string& message) override;
  PathKind KindOf(RelativePath path) override;
  bool CreateFolder(RelativePath path, std::string& message) override;
  bool WriteFile(RelativePath path, const std::uint8_t* bytes, std::size_t size, bool replace,
                 std::string& message) override;
  std::string Describe(RelativePath path) override;

 private:
  std::string root_;
};

}  // namespace package
