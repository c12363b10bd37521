// Camera maths against closed forms: projections, zoom, rays, look-at and the builders' choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "sre/Camera.hpp"
#include "sre/Log.hpp"

namespace {

using sre::FPS_Camera;

// Redirects the library's log messages into entries for as long as the object lives, so that a
// test can check what was logged. The handler is one shared global, so captures must end in the
// reverse of the order they began, as nested scopes do.
struct LogCapture {
  std::vector<std::pair<sre::LogType, std::string>> entries;
  // Copied before the constructor's body runs, so it holds the previous handler and not the
  // capturing one.
  sre::LogHandler saved = sre::logHandler;
  LogCapture() {
    // The lambda keeps a pointer to this object, so a copied or moved LogCapture would leave the
    // handler writing to the wrong place; the tests hold it as a plain local.
    sre::logHandler = [this](const char*, const char*, int, sre::LogType t, std::string m) {
      entries.emplace_back(t, std::move(m));
    };
  }
  ~LogCapture() { sre::logHandler = saved; }
};

// A camera looking along -z with y up. Giving a half height is what makes the builder choose the
// orthographic projection.
std::shared_ptr<FPS_Camera> planCamera(glm::vec3 position, float halfHeight = 3.5f) {
  return FPS_Camera::create()
      .withPosition(position.x, position.y, position.z)
      .withDirection(0, 0, -1)
      .withUpDirection(0, 1, 0)
      .withWorldUpDirection(0, 1, 0)
      .withSpeed(2)
      .withWorldHalfHeight(halfHeight)
      .build();
}

TEST(Camera, OrthographicPlanCameraSpansHalfHeightTimesAspect) {
  auto cam = planCamera({0, -2.5f, 4});
  EXPECT_EQ(cam->camera.getProjectionType(), sre::ProjectionType::Orthographic);
  // The aspect is 1000 / 500 = 2, so the half width is 3.5 * 2 = 7; the matrix diagonal holds the
  // reciprocals of the half extents.
  const glm::mat4 p = cam->camera.getProjectionTransform({1000, 500});
  // x from -7 to 7, y from -3.5 to 3.5
  EXPECT_FLOAT_EQ(p[0][0], 1.0f / 7.0f);
  EXPECT_FLOAT_EQ(p[1][1], 1.0f / 3.5f);
  EXPECT_FLOAT_EQ(cam->getSpeed(), 2.0f);
}

TEST(Camera, ZoomScalesHalfHeight) {
  const struct {
    float amount;
    float expected;
  } cases[] = {{0.06f, 3.71f}, {-0.06f, 3.29f}, {0.0f, 3.5f}};
  // The amount is a fraction of the present half height: 3.5 * (1 + 0.06) = 3.71 and 3.5 * (1 -
  // 0.06) = 3.29, so a positive amount shows more of the world.
  for (const auto& c : cases) {
    auto cam = planCamera({0, 0, 4});
    // A new camera already counts as changed; without this reset the check below would pass even
    // if zoom left the flag alone. Even a zoom of 0 is expected to set it.
    cam->camera.resetChangedFlag();
    cam->zoom(c.amount);
    EXPECT_NEAR(cam->worldHalfHeight, c.expected, 1e-5f) << c.amount;
    EXPECT_NEAR(cam->camera.getProjectionValue(), c.expected, 1e-5f);
    EXPECT_TRUE(cam->camera.isChanged());
  }
}

TEST(Camera, OrthographicRaysRunAlongTheViewDirection) {
  auto cam = planCamera({1, 2, 4});
  const glm::vec2 window(1000, 500);
  const struct {
    glm::vec2 pixel;
    glm::vec2 world;
  } cases[] = {
      {{500, 250}, {1, 2}},         // centre: through the camera's position
      {{1000, 250}, {1 + 7, 2}},    // right edge: half width 7
      {{0, 0}, {1 - 7, 2 - 3.5f}},  // lower-left corner
      {{750, 375}, {1 + 3.5f, 2 + 1.75f}},
  };
  for (const auto& c : cases) {
    // ray[0] is the origin and ray[1] the direction. Pixels count from the lower left: 750 of 1000
    // is halfway from the centre to the right edge, so x = 1 + 0.5 * 7 = 4.5.
    const auto ray = cam->camera.screenPointToRay(c.pixel, window);
    EXPECT_NEAR(ray[0].x, c.world.x, 1e-4f);
    EXPECT_NEAR(ray[0].y, c.world.y, 1e-4f);
    EXPECT_NEAR(ray[1].x, 0, 1e-5f);
    EXPECT_NEAR(ray[1].y, 0, 1e-5f);
    EXPECT_NEAR(ray[1].z, -1, 1e-5f);
  }
}

TEST(Camera, PerspectiveRayProjectsBackOntoItsPixel) {
  sre::Camera cam;
  cam.setPerspectiveProjection(60, 0.1f, 100);
  cam.lookAt({3, 1, 5}, {0, 0, 0}, {0, 1, 0});
  const glm::uvec2 size(800, 600);
  const glm::mat4 pv = cam.getProjectionTransform(size) * cam.getViewTransform();
  for (glm::vec2 pixel : {glm::vec2(400, 300), glm::vec2(10, 590), glm::vec2(799, 1), glm::vec2(123, 456)}) {
    const auto ray = cam.screenPointToRay(pixel, glm::vec2(size));
    EXPECT_NEAR(glm::length(ray[1]), 1.0f, 1e-5f);
    for (float t : {0.5f, 7.0f}) {
      // Points at two distances along the ray must land on the same pixel, which tests the
      // direction as well as the origin.
      const glm::vec4 clip = pv * glm::vec4(ray[0] + t * ray[1], 1.0f);
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      // After the division by w the coordinates run from -1 to 1; this maps them to 0 to the
      // window's size.
      EXPECT_NEAR((ndc.x + 1) / 2 * size.x, pixel.x, 1e-2f);
      EXPECT_NEAR((ndc.y + 1) / 2 * size.y, pixel.y, 1e-2f);
    }
  }
  // The centre ray is the view direction, and its origin lies on the near plane.
  const auto centre = cam.screenPointToRay({400, 300}, glm::vec2(size));
  const glm::vec3 forward = glm::normalize(glm::vec3(-3, -1, -5));
  EXPECT_NEAR(glm::dot(centre[1], forward), 1.0f, 1e-5f);
  // The eye is as far from the ray's origin as the near plane, 0.1, only on the centre ray;
  // towards the corners the distance grows.
  EXPECT_NEAR(glm::distance(centre[0], glm::vec3(3, 1, 5)), 0.1f, 1e-4f);
}

TEST(Camera, ViewportFractionsMapToTheirPartOfTheWindow) {
  auto cam = planCamera({0, 0, 4});
  cam->camera.setViewport({0.5f, 0}, {0.5f, 1});
  // Right half of a 1000 x 500 window: a 500 x 500 viewport, half width 3.5; its centre pixel 750.
  const auto ray = cam->camera.screenPointToRay({750, 250}, {1000, 500});
  // (750 - 500) / 500 = 0.5 is the viewport's middle, hence x = 0. Taken over the whole window,
  // the same pixel would give x = 3.5.
  EXPECT_NEAR(ray[0].x, 0, 1e-4f);
  EXPECT_NEAR(ray[0].y, 0, 1e-4f);
}

TEST(Camera, InfiniteProjectionApproachesTheFarPlaneLimit) {
  sre::Camera cam;
  // The two matrices differ by terms of the order of near / far, here 0.5 / 1e7 = 5e-8, well below
  // the tolerance.
  cam.setPerspectiveProjection(45, 0.5f, 1e7f);
  const glm::mat4 finite = cam.getProjectionTransform({640, 480});
  const glm::mat4 infinite = cam.getInfiniteProjectionTransform({640, 480});
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(infinite[c][r], finite[c][r], 1e-5f) << c << r;
  cam.setOrthographicProjection(2, -1, 1);
  // An orthographic camera has no infinite form and gives its ordinary matrix, hence the exact
  // comparison.
  EXPECT_EQ(cam.getInfiniteProjectionTransform({640, 480}), cam.getProjectionTransform({640, 480}));
}

TEST(Camera, WindowCoordinatesSpanThePixels) {
  sre::Camera cam;
  cam.setWindowCoordinates();
  const glm::mat4 p = cam.getProjectionTransform({200, 100});
  const glm::vec4 corner = p * glm::vec4(200, 100, 0, 1);
  EXPECT_NEAR(corner.x, 1, 1e-6f);
  EXPECT_NEAR(corner.y, 1, 1e-6f);
}

TEST(Camera, PositionAndChangeFlag) {
  sre::Camera cam;
  EXPECT_TRUE(cam.isChanged());
  cam.resetChangedFlag();
  EXPECT_FALSE(cam.isChanged());
  cam.lookAt({1, 2, 3}, {0, 0, 0}, {0, 1, 0});
  EXPECT_TRUE(cam.isChanged());
  const glm::vec3 p = cam.getPosition();
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
  EXPECT_NEAR(p.z, 3, 1e-5f);
  cam.resetChangedFlag();
  cam.setPositionAndRotation({4, 5, 6}, {0, 90, 0});
  EXPECT_TRUE(cam.isChanged());
  EXPECT_NEAR(cam.getPosition().x, 4, 1e-5f);
  EXPECT_NEAR(cam.getPosition().z, 6, 1e-5f);
  // A 90 degree turn about y looks along -x.
  const glm::vec3 forward = -glm::vec3(glm::inverse(cam.getViewTransform())[2]);
  // The inverse view's third column is the camera's backward axis in world space, so its negative
  // is the view direction.
  EXPECT_NEAR(forward.x, -1, 1e-5f);
}

TEST(Camera, LookAtWithEyeAtTargetWarns) {
  LogCapture log;
  sre::Camera cam;
  cam.lookAt({1, 1, 1}, {1, 1, 1}, {0, 1, 0});
  // An assertion that ends the test, since entries[0] must not be read from an empty vector.
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].first, sre::LogType::Warning);
  EXPECT_EQ(log.entries[0].second,
            "Camera::lookAt() invalid parameters. eye (vec3(1.000000, 1.000000, 1.000000)) must be "
            "different from at (vec3(1.000000, 1.000000, 1.000000))");
}

TEST(Camera, BuilderChoosesProjection) {
  {
    LogCapture log;
    auto cam = FPS_Camera::create().withWorldHalfHeight(3.5f).build();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(cam->camera.getProjectionType(), sre::ProjectionType::Orthographic);
  }
  {
    LogCapture log;
    auto cam = FPS_Camera::create().build();  // neither: perspective with 45 degrees
    EXPECT_EQ(cam->camera.getProjectionType(), sre::ProjectionType::Perspective);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);
    // The projection value is in radians for a perspective camera, though fieldOfView is in
    // degrees; for an orthographic one it is the half height.
    EXPECT_NEAR(cam->camera.getProjectionValue(), glm::radians(45.0f), 1e-6f);
  }
  {
    auto flight = sre::FlightCamera::create().build();
    EXPECT_EQ(flight->camera.getProjectionType(), sre::ProjectionType::Perspective);
  }
}

TEST(Camera, BothHeightAndFieldOfViewChoosesPerspectiveWithError) {
  LogCapture log;
  auto builder = FPS_Camera::create().withWorldHalfHeight(2);
  auto cam = builder.build();
  // No setter gives a field of view: set it on the built camera and prepare it again.
  cam->fieldOfView = 50;
  cam->worldHalfHeight = 2;
  // Drops whatever the first build logged, so the count below covers the second build alone.
  log.entries.clear();
  auto again = builder.build();
  // build() hands back the same camera each time, which is why values set through cam reach the
  // second build.
  ASSERT_EQ(again, cam);
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].first, sre::LogType::Error);
  EXPECT_EQ(log.entries[0].second,
            "Should not set both worldHalfHeight (for Orthographic Projection) and fieldOfView (for "
            "Perspective Projection). Choosing Perspective");
  EXPECT_EQ(cam->camera.getProjectionType(), sre::ProjectionType::Perspective);
  EXPECT_FLOAT_EQ(cam->worldHalfHeight, 0.0f);
  EXPECT_NEAR(cam->camera.getProjectionValue(), glm::radians(50.0f), 1e-6f);
}

TEST(Camera, FpsMovesHorizontallyAndNeverPitchesToVertical) {
  auto cam = FPS_Camera::create().withPosition(0, 0, 0).withDirection(0, -1, -1).withUpDirection(0, 1, 0).build();
  // (0, -1, -1) normalised has a horizontal part of 1 / sqrt(2) = sqrt(0.5).
  EXPECT_NEAR(cam->horizontalLength, std::sqrt(0.5f), 1e-5f);
  cam->move(2, FPS_Camera::Direction::Forward);
  // Forward follows the horizontal heading, not the downward view: along the view, a move of 2
  // would lower y by about 1.41.
  EXPECT_NEAR(cam->position.y, 0, 1e-6f);
  EXPECT_NEAR(cam->position.z, -2, 1e-5f);
  cam->move(1, FPS_Camera::Direction::Up);
  EXPECT_GT(cam->position.y, 0.0f);
  for (int i = 0; i < 50; ++i) cam->pitchAndYaw(80, 0);
  // The dot product is the cosine of the pitch, so this bounds the pitch to 89.9 degrees; at 90
  // the view would be parallel to worldUp.
  EXPECT_GE(glm::dot(cam->direction, cam->forwardHorizontal), std::cos(glm::radians(89.9f)) - 1e-4f);
  EXPECT_LT(glm::dot(cam->direction, cam->worldUp), 1.0f);
  EXPECT_NEAR(glm::length(cam->direction), 1.0f, 1e-5f);
}

TEST(Camera, FlightRollKeepsAnOrthogonalFrame) {
  auto cam = sre::FlightCamera::create().withDirection(0, 0, -1).build();
  cam->roll(30);
  cam->pitchAndYaw(10, 20);
  EXPECT_NEAR(glm::dot(cam->direction, cam->up), 0, 1e-5f);
  cam->move(3);
  // Equals the distance moved because the camera starts at the origin and its direction still has
  // unit length after the turns.
  EXPECT_NEAR(glm::length(cam->position), 3, 1e-5f);
}

}  // namespace
