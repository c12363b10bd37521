// Keyboard and mouse navigation of the plan-view camera as camera maths only: a camera fitted to a
// world window, then wheel steps, Ctrl+"="/"-" and Ctrl+arrows, each giving the canvas window that
// the factors of the key table compute (6 % per zoom step about the centre, speed / 5 per arrow,
// with the speed a fortieth of the shown width).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/view/CameraNavigation.hpp"

namespace {

using aem::WorldWindow;

constexpr glm::vec2 kWindow{400.0f, 300.0f};

std::shared_ptr<sre::FPS_Camera> PlanCamera() {
  // As the view builds it.
  return sre::FPS_Camera::create()
      .withPosition(0.0f, -2.5f, 4.0f)
      .withDirection(0.0f, 0.0f, -1.0f)
      .withUpDirection(0.0f, 1.0f, 0.0f)
      .withWorldUpDirection(0.0f, 1.0f, 0.0f)
      .withSpeed(2.0f)
      .withWorldHalfHeight(3.5f)
      .build();
}

// The canvas window after the fit: 4:3 like the window, centred on (100, 50).
constexpr WorldWindow kStart{-100.0f, -100.0f, 300.0f, 200.0f};

// A window scaled about its centre by f, shifted by (dx, dy).
WorldWindow Expected(float f, float dx, float dy) {
  const float cx = (kStart.x1 + kStart.x2) / 2.0f + dx, cy = (kStart.y1 + kStart.y2) / 2.0f + dy;
  const float hw = (kStart.x2 - kStart.x1) / 2.0f * f, hh = (kStart.y2 - kStart.y1) / 2.0f * f;
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

struct Step {
  enum Kind { kWheel, kCtrlKey } kind;
  int amount;         // wheel steps (positive away from the user)
  SDL_Keycode key;    // with Ctrl
};

struct Case {
  const char* what;
  std::vector<Step> steps;
  WorldWindow expected;
};

TEST(CameraNavigation, KeysAndWheelGiveTheWindowsOfTheirFactors) {
  // The speed after the fit: width / 40 = 10, so an arrow moves by 2.
  const Case cases[] = {
      {"one wheel step away widens by 6 %", {{Step::kWheel, 1, 0}}, Expected(1.06f, 0, 0)},
      {"one wheel step towards narrows by 6 %", {{Step::kWheel, -1, 0}}, Expected(0.94f, 0, 0)},
      {"a wheel amount of 3 is one zoom by 18 %", {{Step::kWheel, 3, 0}}, Expected(1.18f, 0, 0)},
      {"Ctrl and = narrows like a step towards", {{Step::kCtrlKey, 0, SDLK_EQUALS}}, Expected(0.94f, 0, 0)},
      {"Ctrl and - widens like a step away", {{Step::kCtrlKey, 0, SDLK_MINUS}}, Expected(1.06f, 0, 0)},
      {"Ctrl and Left", {{Step::kCtrlKey, 0, SDLK_LEFT}}, Expected(1.0f, -2.0f, 0)},
      {"Ctrl and Right", {{Step::kCtrlKey, 0, SDLK_RIGHT}}, Expected(1.0f, 2.0f, 0)},
      {"Ctrl and Up", {{Step::kCtrlKey, 0, SDLK_UP}}, Expected(1.0f, 0, 2.0f)},
      {"Ctrl and Down", {{Step::kCtrlKey, 0, SDLK_DOWN}}, Expected(1.0f, 0, -2.0f)},
      {"Ctrl and another key does nothing", {{Step::kCtrlKey, 0, SDLK_a}}, Expected(1.0f, 0, 0)},
      {"two arrows and a zoom", {{Step::kCtrlKey, 0, SDLK_UP}, {Step::kCtrlKey, 0, SDLK_UP},
                                 {Step::kCtrlKey, 0, SDLK_EQUALS}},
       Expected(0.94f, 0, 4.0f)},
  };
  for (const Case& c : cases) {
    auto camera = PlanCamera();
    aem::FitCameraToWindow(*camera, kStart, kWindow);
    const WorldWindow fitted = aem::VisibleWindow(camera->camera, kWindow);
    camera->setSpeed((fitted.x2 - fitted.x1) / 40.0f);
    for (const Step& s : c.steps) {
      if (s.kind == Step::kWheel) {
        EXPECT_TRUE(aem::ZoomBySteps(*camera, static_cast<float>(s.amount))) << c.what;
      } else if (!aem::PanByArrowKey(*camera, s.key)) {
        const int steps = aem::ZoomStepsOfKey(s.key);
        if (steps != 0) aem::ZoomBySteps(*camera, static_cast<float>(steps));
      }
    }
    const WorldWindow w = aem::VisibleWindow(camera->camera, kWindow);
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(w.x1, c.expected.x1, kTolerance) << c.what;
    EXPECT_NEAR(w.y1, c.expected.y1, kTolerance) << c.what;
    EXPECT_NEAR(w.x2, c.expected.x2, kTolerance) << c.what;
    EXPECT_NEAR(w.y2, c.expected.y2, kTolerance) << c.what;
  }
}

TEST(CameraNavigation, AFitWidensTheWindowToTheAspectAndWorldPointsFollowPixels) {
  auto camera = PlanCamera();
  // Taller than the window: the width grows to keep the height.
  aem::FitCameraToWindow(*camera, {0.0f, 0.0f, 100.0f, 300.0f}, kWindow);
  const WorldWindow w = aem::VisibleWindow(camera->camera, kWindow);
  EXPECT_NEAR(w.y1, 0.0f, 1e-3f);
  EXPECT_NEAR(w.y2, 300.0f, 1e-3f);
  EXPECT_NEAR(w.x2 - w.x1, 400.0f, 1e-3f);
  EXPECT_NEAR((w.x1 + w.x2) / 2.0f, 50.0f, 1e-3f);
  // Pixels count from the top left: (0, 0) is the window's top left corner in the world.
  const glm::vec2 topLeft = aem::WorldPointAt(camera->camera, {0.0f, 0.0f}, kWindow);
  const glm::vec2 centre = aem::WorldPointAt(camera->camera, {200.0f, 150.0f}, kWindow);
  EXPECT_NEAR(topLeft.x, w.x1, 1e-3f);
  EXPECT_NEAR(topLeft.y, w.y2, 1e-3f);
  EXPECT_NEAR(centre.x, 50.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 150.0f, 1e-3f);
}

TEST(CameraNavigation, ADragKeepsTheGrabbedPointUnderThePointer) {
  auto camera = PlanCamera();
  aem::FitCameraToWindow(*camera, kStart, kWindow);
  const glm::vec2 from{100.0f, 200.0f}, to{160.0f, 150.0f};
  const glm::vec2 grabbed = aem::WorldPointAt(camera->camera, from, kWindow);
  // In steps, each measured from the pointer's place in the world after the last.
  glm::vec2 anchor = grabbed;
  for (int i = 1; i <= 4; ++i) {
    const glm::vec2 pixel = from + (to - from) * (static_cast<float>(i) / 4.0f);
    aem::DragBy(*camera, anchor, aem::WorldPointAt(camera->camera, pixel, kWindow));
    anchor = aem::WorldPointAt(camera->camera, pixel, kWindow);
  }
  const glm::vec2 under = aem::WorldPointAt(camera->camera, to, kWindow);
  EXPECT_NEAR(under.x, grabbed.x, 1e-3f);
  EXPECT_NEAR(under.y, grabbed.y, 1e-3f);
  EXPECT_TRUE(camera->camera.isChanged());
}

TEST(CameraNavigation, AZoomThatLeavesNoExtentIsNotTaken) {
  auto camera = PlanCamera();
  aem::FitCameraToWindow(*camera, {1.0e6f, 1.0e6f, 1.0e6f + 4.0f, 1.0e6f + 3.0f}, kWindow);
  const float before = camera->worldHalfHeight;
  // 0.06 x -1000 would turn the half height negative.
  EXPECT_FALSE(aem::ZoomBySteps(*camera, -1000.0f));
  EXPECT_EQ(camera->worldHalfHeight, before);
  EXPECT_FLOAT_EQ(camera->camera.getProjectionValue(), before);
}

}  // namespace
