#include "viewer/zoom.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

TEST(ZoomTest, StepsUpAndDownAndStopsAtTheEnds) {
  EXPECT_EQ(ZoomedIn(100), 110);
  EXPECT_EQ(ZoomedOut(100), 90);
  EXPECT_EQ(ZoomedIn(105), 110);  // between steps: the next one
  EXPECT_EQ(ZoomedOut(105), 100);
  EXPECT_EQ(ZoomedIn(400), 400);
  EXPECT_EQ(ZoomedOut(50), 50);
  int zoom = kNormalZoom;
  for (int i = 0; i < 20; ++i) zoom = ZoomedIn(zoom);
  EXPECT_EQ(zoom, 400);
}

TEST(ZoomTest, OnlyAStepIsRemembered) {
  const struct {
    std::uint32_t kept;
    int zoom;
  } cases[] = {{125, 125}, {50, 50}, {400, 400}, {0, 100}, {101, 100}, {4000, 100}, {0xFFFFFFFFu, 100}};
  for (const auto& c : cases) EXPECT_EQ(RememberedZoom(c.kept), c.zoom) << c.kept;
}

TEST(ZoomTest, FollowsTheMonitorsScaleFromTheSystems) {
  const struct {
    int reader;
    unsigned monitor;
    unsigned system;
    int page;
  } cases[] = {
      {100, 96, 96, 100},   {100, 144, 96, 150}, {100, 96, 144, 67},  {125, 192, 96, 250},
      {400, 480, 96, 1000}, {50, 96, 480, 10},   {110, 120, 96, 138}, {100, 0, 96, 100},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PageZoom(c.reader, c.monitor, c.system), c.page) << c.reader << " " << c.monitor << "/" << c.system;
}

}  // namespace
}  // namespace viewer
