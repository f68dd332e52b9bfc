#include "compression/SECompress.h"

#include "compression/lzh_U1.h"

namespace compression {

bool TSECompress::CompressStream(platform::MemoryStream& source, platform::MemoryStream& destination) {
  source.SetPosition(0);
  TCustom_lzh lzh;
  lzh.InputData = source.Memory();
  lzh.InputSize = static_cast<std::int32_t>(source.Size());
  lzh.OutputStream = &destination;
  return lzh.Compress();
}

}  // namespace compression
