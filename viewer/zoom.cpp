#include "viewer/zoom.h"

#include <cstdint>
#include <iterator>

namespace viewer {

namespace {

// The engine's bounds.
constexpr int kLeastPageZoom = 10;
constexpr int kMostPageZoom = 1000;
constexpr int kSteps[] = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};

}  // namespace

int ZoomedIn(int percent) {
  for (const int step : kSteps)
    if (step > percent) return step;
  return kSteps[std::size(kSteps) - 1];
}

int ZoomedOut(int percent) {
  for (auto step = std::rbegin(kSteps); step != std::rend(kSteps); ++step)
    if (*step < percent) return *step;
  return kSteps[0];
}

int RememberedZoom(std::uint32_t kept) {
  for (const int step : kSteps)
    if (static_cast<std::uint32_t>(step) == kept) return step;
  return kNormalZoom;
}

int PageZoom(int readerZoom, unsigned monitorDpi, unsigned systemDpi) {
  if (monitorDpi == 0 || systemDpi == 0) return readerZoom;
  // readerZoom * monitorDpi / systemDpi rounded, found without a 64-bit division (a library
  // routine in 32-bit code): the ends by multiplying, the ten bits between one at a time.
  const std::int64_t scaled = std::int64_t{readerZoom} * monitorDpi + systemDpi / 2;
  if (scaled < std::int64_t{kLeastPageZoom} * systemDpi) return kLeastPageZoom;
  if (scaled >= std::int64_t{kMostPageZoom + 1} * systemDpi) return kMostPageZoom;
  int zoom = 0;
  for (int bit = 512; bit != 0; bit /= 2)
    if (scaled >= std::int64_t{zoom + bit} * systemDpi) zoom += bit;
  return zoom;
}

}  // namespace viewer
