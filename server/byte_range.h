#pragma once
// The part of an entry a GET asks for with "Range: bytes=...", so that audio and video can
// seek. One range is served; a list of ranges, another unit or a malformed field is passed
// over and the whole entry is served, as a server may (RFC 9110, section 14.2).

#include <cstdint>
#include <string_view>

namespace server {

struct ByteRange {
  enum class Kind {
    Whole,          // 200: the whole entry
    Part,           // 206: bytes `first` to `last`, both included
    Unsatisfiable,  // 416: the range starts at or past the end ("Content-Range: bytes */<length>")
  };
  Kind kind = Kind::Whole;
  std::int64_t first = 0;
  std::int64_t last = 0;
};

// The range that `field` (a Range field's value) asks of an entry of `length` bytes:
//   "bytes=a-b"   a to b, b cut at the end; Unsatisfiable when a >= length
//   "bytes=a-"    a to the end; Unsatisfiable when a >= length
//   "bytes=-n"    the last n bytes (all of them when n >= length); Unsatisfiable when n is 0
//   anything else (b < a, other units, several ranges, signs, blanks) Whole.
// Numbers of any length are read, saturating. An empty entry is always served Whole.
ByteRange ResolveRange(std::string_view field, std::int64_t length);

}  // namespace server
