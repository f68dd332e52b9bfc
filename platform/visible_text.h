#pragma once
// Text from a Leafbook (entry paths, header values) is outside input: printed raw, a control
// byte could move the cursor, overwrite what was printed before or send a terminal escape
// sequence. The tools print such text through VisibleText.

#include <string>
#include <string_view>

namespace platform {

// `text` with every control byte (below 0x20, and 0x7F) written as \xNN; other bytes unchanged.
std::string VisibleText(std::string_view text);

}  // namespace platform
