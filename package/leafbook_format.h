#pragma once
// Temporary stand-in for the renamed format header that lands from main; replaced on merge.
#include "package/Leafbook.h"

namespace package {
using leafbook::FixedTextBytes;
using leafbook::HeaderText;
using leafbook::HeaderTextField;
using leafbook::kHeaderTextFields;
using leafbook::kMagic;
using leafbook::LoadInt32;
using leafbook::StoreInt32;
}  // namespace package
