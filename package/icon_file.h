#pragma once
// The pictures of a book's icon, read from an icon file (.ico) or a PNG picture. An icon file
// holds several images of one picture (sizes, colour depths), each a device-independent
// bitmap or, since Windows Vista, a PNG picture ("ICO file format"); a PNG file becomes an
// icon of that one image.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace package {

// One image of an icon with what its directory entry says of it ("Resource file formats":
// ICONDIRENTRY in a file, GRPICONDIRENTRY in a program's icon group).
struct IconImage {
  std::uint8_t width = 0;  // pixels; 0 stands for 256
  std::uint8_t height = 0;
  std::uint8_t colorCount = 0;  // 0 for 256 colours or more
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  std::vector<std::uint8_t> bytes;  // the bitmap (header, colours, XOR and AND masks) or PNG
};

// A file that cannot be a book's icon; the message names the file and what is wrong.
class EIconError : public platform::Exception {
 public:
  EIconError(const std::string& path, const std::string& problem);
};

// The images of the icon file or PNG picture whose bytes are `bytes` (read from `path`, which
// only names it in errors). Raises EIconError when it is neither, or when an image's entry
// claims bytes past the file's end or the image is no bitmap or PNG: an icon is taken whole or
// not at all.
std::vector<IconImage> ParseIconFile(const std::vector<std::uint8_t>& bytes, const std::string& path);

// Reads the file at `path` and parses it as above. Raises EFOpenError ("Cannot open file %s")
// or EReadError as the file streams do, and EIconError.
std::vector<IconImage> ReadIconFile(const std::string& path);

}  // namespace package
