#pragma once
// The Win32 backend of our forms layer: real windows and Common Controls (version 6 when the
// program's manifest asks for it). Forms take the program's icon resource named "MAINICON";
// images and button glyphs name bitmap and icon resources of the program.

#include <memory>

#include "ui/toolkit.h"

namespace ui::win32 {

// Initialises the common controls and registers the window classes. One per program.
std::unique_ptr<Toolkit> MakeToolkit();

}  // namespace ui::win32
