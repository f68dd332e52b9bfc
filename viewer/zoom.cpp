#include "viewer/zoom.h"

#include <iterator>

namespace viewer {

namespace {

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
  const long long scaled = (static_cast<long long>(readerZoom) * monitorDpi + systemDpi / 2) / systemDpi;
  return scaled < 10 ? 10 : scaled > 1000 ? 1000 : static_cast<int>(scaled);
}

}  // namespace viewer
