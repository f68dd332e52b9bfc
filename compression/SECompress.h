#pragma once
// TSECompress compresses the whole contents of one memory stream into another as a payload
// (see lzh_U1.h for its layout).

#include "platform/memory_stream.h"

namespace compression {

class TSECompress {
 public:
  // Reads `source` in place from its memory block (its position is set to 0 and stays there)
  // and replaces the content of `destination` by the payload, leaving its position at its end.
  // Returns what TCustom_lzh::Compress returns; errors of the destination pass to the caller.
  bool CompressStream(platform::MemoryStream& source, platform::MemoryStream& destination);
};

}  // namespace compression
