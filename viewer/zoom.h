#pragma once
// Page zoom: the reader's zoom in percent (100 is the page's own size), stepped by Ctrl+Plus
// and Ctrl+Minus, remembered per publication, and what the engine is given on a monitor with
// another scale than the system's.

#include <cstdint>

namespace viewer {

inline constexpr int kNormalZoom = 100;

// The next step up or down from `percent` (50 ... 400); the end steps stay where they are.
int ZoomedIn(int percent);
int ZoomedOut(int percent);

// A remembered zoom as it is kept (a number); kNormalZoom for anything that is not a step.
int RememberedZoom(std::uint32_t kept);

// The zoom the engine shows the page at: the reader's zoom scaled from the system's resolution
// (which the engine already follows) to the monitor's, within the engine's 10 to 1000 percent.
int PageZoom(int readerZoom, unsigned monitorDpi, unsigned systemDpi);

}  // namespace viewer
