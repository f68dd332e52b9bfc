#pragma once
// The straightforward implementation of the LZH codec, kept as the oracle that the product's
// optimised codec is compared with, byte for byte. It moves every byte through the callbacks
// and walks the tables exactly as the stream's definition reads. Never used by the product.

#include "compression/lzh.h"

namespace reference {

std::int32_t LzhEncode(compression::TLzhReadProc read, compression::TLzhWriteProc write);
void LzhDecode(std::int32_t length, compression::TLzhReadProc read, compression::TLzhWriteProc write);

}  // namespace reference
