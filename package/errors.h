#pragma once
// The errors of building a Leafbook beyond the stream errors (platform/errors.h): raised by
// the builder (Maker_U1.h) and by the payloads it packs (payloads.h).

#include <string>

#include "platform/errors.h"

namespace package {

// A file or a Leafbook too large for the format's 32-bit lengths.
class ELeafbookTooLarge : public platform::Exception {
 public:
  // A stub or source file of 2 GB or more.
  static ELeafbookTooLarge ForFile(const std::string& path);
  // A Leafbook whose header and entries would reach 2 GB.
  static ELeafbookTooLarge ForLeafbook(const std::string& outputPath);

 private:
  using platform::Exception::Exception;
};

}  // namespace package
