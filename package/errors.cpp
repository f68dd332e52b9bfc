#include "package/errors.h"

namespace package {

ELeafbookTooLarge ELeafbookTooLarge::ForFile(const std::string& path) {
  return ELeafbookTooLarge(platform::Format("File %s is too large: a Leafbook holds files below 2 GB", path));
}

ELeafbookTooLarge ELeafbookTooLarge::ForLeafbook(const std::string& outputPath) {
  return ELeafbookTooLarge(
      platform::Format("Leafbook %s would be too large: its packed files must stay below 2 GB", outputPath));
}

}  // namespace package
