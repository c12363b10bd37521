/*
 * Turns camera settings into view and projection matrices, and screen points back into world rays.
 * Camera's setters store their result and raise changedFlag; the projection is computed on
 * request, because it depends on the viewport's size. The movable cameras keep a position and
 * direction vectors of their own, which reach the wrapped camera only through updateView(). Their
 * builders fill in a shared object, and build() has to run before the camera is used, since it
 * normalises the vectors and sets projection and view.
 */
#include "sre/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdio>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "sre/Log.hpp"
#include "sre/Renderer.hpp"

namespace sre {

namespace {

constexpr float kEpsilon = 1.0f / 8388608.0f;  // 2^-23
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

std::string vec3Text(glm::vec3 v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "vec3(%f, %f, %f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace

// [SECTION] Camera

Camera::Camera() = default;

void Camera::setPerspectiveProjection(float fieldOfViewY, float nearP, float farP) {
  projectionType = ProjectionType::Perspective;
  // projectionValue is shared by two modes: here it is the vertical field of view in radians, in
  // the orthographic mode half the visible height in world units. It has a meaning only together
  // with projectionType.
  projectionValue = fieldOfViewY * kDegToRad;
  nearPlane = nearP;
  farPlane = farP;
  changedFlag = true;
}

void Camera::setOrthographicProjection(float halfHeight, float nearP, float farP) {
  projectionType = ProjectionType::Orthographic;
  projectionValue = halfHeight;
  nearPlane = nearP;
  farPlane = farP;
  changedFlag = true;
}

void Camera::setWindowCoordinates() {
  projectionType = ProjectionType::OrthographicWindow;
  changedFlag = true;
}

void Camera::setProjectionTransform(const glm::mat4& transform) {
  projectionType = ProjectionType::Custom;
  customProjection = transform;
  changedFlag = true;
}

void Camera::setViewTransform(const glm::mat4& transform) {
  viewTransform = transform;
  changedFlag = true;
}

// Both values are fractions of the window, not pixels: screenPointToRay() multiplies the window
// size by viewportSize.
void Camera::setViewport(glm::vec2 offset, glm::vec2 size) {
  viewportOffset = offset;
  viewportSize = size;
  changedFlag = true;
}

void Camera::lookAt(glm::vec3 eye, glm::vec3 at, glm::vec3 up) {
  if (glm::length(eye - at) < kEpsilon) {
    LOG_WARNING("Camera::lookAt() invalid parameters. eye (%s) must be different from at (%s)",
                vec3Text(eye).c_str(), vec3Text(at).c_str());
  }
  viewTransform = glm::lookAt(eye, at, up);
  changedFlag = true;
}

// Builds the camera's placement in the world and inverts it, since a view matrix maps world to
// camera. In that placement a point is turned about z first, then y, then x, and moved last.
void Camera::setPositionAndRotation(glm::vec3 position, glm::vec3 rotationEulerDegrees) {
  const glm::vec3 r = rotationEulerDegrees * kDegToRad;
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, r.x, glm::vec3(1, 0, 0));
  m = glm::rotate(m, r.y, glm::vec3(0, 1, 0));
  m = glm::rotate(m, r.z, glm::vec3(0, 0, 1));
  viewTransform = glm::inverse(m);
  changedFlag = true;
}

glm::mat4 Camera::getProjectionTransform(glm::uvec2 viewportSizePixels) const {
  const float w = static_cast<float>(viewportSizePixels.x);
  const float h = static_cast<float>(viewportSizePixels.y);
  switch (projectionType) {
    case ProjectionType::Perspective:
      return glm::perspective(projectionValue, w / h, nearPlane, farPlane);
    case ProjectionType::Orthographic: {
      // The half width follows the aspect ratio: a half height of 10 in 800 by 600 pixels gives
      // 13.33. The height must not be 0.
      const float a = projectionValue * w / h;
      return glm::ortho(-a, a, -projectionValue, projectionValue, nearPlane, farPlane);
    }
    case ProjectionType::OrthographicWindow:
      // One unit is one pixel, counted from the lower left corner. Near 1 and far -1 cancel the
      // usual sign flip, so z passes through unchanged.
      return glm::ortho(0.0f, w, 0.0f, h, 1.0f, -1.0f);
    case ProjectionType::Custom:
      return customProjection;
  }
  return glm::mat4(1.0f);
}

glm::mat4 Camera::getInfiniteProjectionTransform(glm::uvec2 viewportSizePixels) const {
  if (projectionType != ProjectionType::Perspective) return getProjectionTransform(viewportSizePixels);
  const float aspect = static_cast<float>(viewportSizePixels.x) / static_cast<float>(viewportSizePixels.y);
  const float r = std::tan(projectionValue / 2.0f) * nearPlane;
  glm::mat4 m(0.0f);
  m[0][0] = nearPlane / (r * aspect);
  m[1][1] = nearPlane / r;
  // The limit of a perspective matrix as the far plane goes to infinity, pulled in by kEpsilon. A
  // point on the near plane still lands at depth -1, while the farthest ones approach 1 -
  // kEpsilon, just inside the clip volume instead of on its edge.
  m[2][2] = -(1.0f - kEpsilon);
  m[2][3] = -1.0f;
  m[3][2] = -(2.0f - kEpsilon) * nearPlane;
  return m;
}

glm::vec3 Camera::getPosition() const { return glm::vec3(glm::inverse(viewTransform)[3]); }

glm::vec3 Camera::getRotationEuler() const {
  glm::vec3 scale, translation, skew;
  glm::vec4 perspective;
  glm::quat rotation;
  glm::decompose(glm::inverse(viewTransform), scale, rotation, translation, skew, perspective);
  return -glm::degrees(glm::eulerAngles(rotation));
}

std::array<glm::vec3, 2> Camera::screenPointToRay(glm::vec2 position) const {
  glm::vec2 size(1.0f, 1.0f);
  // Without a renderer the window counts as 1 by 1, so position is read as a fraction of it.
  if (Renderer::instance != nullptr) size = glm::vec2(Renderer::instance->getWindowSizeInPixels());
  return screenPointToRay(position, size);
}

std::array<glm::vec3, 2> Camera::screenPointToRay(glm::vec2 position, glm::vec2 windowSizeInPixels) const {
  const glm::vec2 viewportPixels = windowSizeInPixels * viewportSize;
  // Maps window pixels to -1..1 within the viewport. In an 800 by 600 window with viewport size
  // (0.5, 1) and offset (0.5, 0), pixel (600, 300) gives 1.5 - 1 = 0.5 in x and 0.5 in y, hence
  // (0, 0), the viewport's centre.
  const glm::vec2 ndc = 2.0f * (position / viewportPixels - viewportOffset / viewportSize) - 1.0f;
  const glm::mat4 m = glm::inverse(getProjectionTransform(glm::uvec2(viewportPixels)) * viewTransform);
  glm::vec4 origin = m * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = m * glm::vec4(ndc, 1.0f, 1.0f);
  // The inverse projection leaves a w other than 1; both points need the division before their
  // difference is a direction.
  origin /= origin.w;
  farPoint /= farPoint.w;
  return {glm::vec3(origin), glm::normalize(glm::vec3(farPoint - origin))};
}

// [SECTION] CustomCamera

template <typename B>
void CustomCamera<B>::updateView() {
  camera.lookAt(position, position + direction, up);
}

template <typename B>
void CustomCamera<B>::prepare() {
  direction = glm::normalize(direction);
  up = glm::normalize(up);
  right = glm::cross(direction, up);
  if (worldHalfHeight > 0.0f && fieldOfView > 0.0f) {
    LOG_ERROR(
        "Should not set both worldHalfHeight (for Orthographic Projection) and fieldOfView (for "
        "Perspective Projection). Choosing Perspective");
    // Cleared so that zoom(), which looks at worldHalfHeight first, also takes the perspective
    // branch.
    worldHalfHeight = 0.0f;
  }
  if (worldHalfHeight > 0.0f) {
    camera.setOrthographicProjection(worldHalfHeight, nearPlane, farPlane);
  } else {
    if (fieldOfView == 0.0f) fieldOfView = 45.0f;
    camera.setPerspectiveProjection(fieldOfView, nearPlane, farPlane);
  }
  updateView();
}

template <typename B>
void CustomCamera<B>::move(glm::vec3 offset) {
  position += offset;
  updateView();
}

template <typename B>
void CustomCamera<B>::setPosition(glm::vec3 newPosition) {
  position = newPosition;
  updateView();
}

template <typename B>
void CustomCamera<B>::setWorldHalfHeight(float halfHeight) {
  worldHalfHeight = halfHeight;
  camera.setOrthographicProjection(worldHalfHeight, nearPlane, farPlane);
}

template <typename B>
void CustomCamera<B>::zoom(float amount) {
  // amount is a fraction here and degrees below: 0.1 takes a half height of 10 to 11, while 5
  // takes a field of view of 45 to 40.
  if (worldHalfHeight > 0.0f) {
    worldHalfHeight *= 1.0f + amount;
    camera.setOrthographicProjection(worldHalfHeight, nearPlane, farPlane);
  } else {
    fieldOfView = std::max(1.0f, std::min(fieldOfView - amount, maxFieldOfView));
    camera.setPerspectiveProjection(fieldOfView, nearPlane, farPlane);
  }
  camera.setChangedFlag();
}

template <typename B>
B& CustomCameraBuilder<B>::withPosition(float x, float y, float z) {
  cameraBase->position = {x, y, z};
  // The cast keeps the chain in the derived builder, so that its own methods can follow.
  return static_cast<B&>(*this);
}

template <typename B>
B& CustomCameraBuilder<B>::withDirection(float x, float y, float z) {
  cameraBase->direction = {x, y, z};
  return static_cast<B&>(*this);
}

template <typename B>
B& CustomCameraBuilder<B>::withUpDirection(float x, float y, float z) {
  cameraBase->up = {x, y, z};
  return static_cast<B&>(*this);
}

template <typename B>
B& CustomCameraBuilder<B>::withSpeed(float s) {
  cameraBase->speed = s;
  return static_cast<B&>(*this);
}

// The template bodies are in this .cpp, so other sources can link only against the instantiations
// listed here. Another builder type needs its own lines, placed after the definitions.
template class CustomCamera<FPS_CameraBuilder>;
template class CustomCamera<FlightCameraBuilder>;
template class CustomCameraBuilder<FPS_CameraBuilder>;
template class CustomCameraBuilder<FlightCameraBuilder>;

// [SECTION] FPS_Camera

FPS_CameraBuilder FPS_Camera::create() { return FPS_CameraBuilder(std::make_shared<FPS_Camera>()); }

// Removes the part of direction along worldUp. With both of unit length, horizontalLength is the
// cosine of the pitch, which pitchAndYaw() uses. Looking straight up or down it is 0, and the
// division is skipped.
void FPS_Camera::updateHorizontal() {
  forwardHorizontal = direction - worldUp * glm::dot(direction, worldUp);
  horizontalLength = glm::length(forwardHorizontal);
  if (horizontalLength > 0.0f) forwardHorizontal /= horizontalLength;
}

void FPS_Camera::prepareFps() {
  direction = glm::normalize(direction);
  up = glm::normalize(up);
  worldUp = up;
  right = glm::cross(direction, up);
  updateHorizontal();
}

// Forward and backward follow the horizontal heading, so looking up or down does not change the
// height walked at; up and down follow the camera's own up.
void FPS_Camera::move(float distance, Direction kind) {
  glm::vec3 offset(0.0f);
  switch (kind) {
    case Direction::Forward: offset = forwardHorizontal; break;
    case Direction::Backward: offset = -forwardHorizontal; break;
    case Direction::Right: offset = right; break;
    case Direction::Left: offset = -right; break;
    case Direction::Up: offset = up; break;
    case Direction::Down: offset = -up; break;
  }
  move(offset * distance);
}

void FPS_Camera::pitchAndYaw(float pitchDegrees, float yawDegrees) {
  const float minCos = std::cos(89.9f * kDegToRad);
  direction = glm::normalize(direction + up * std::tan(pitchDegrees * kDegToRad));
  up = glm::normalize(glm::cross(right, direction));
  const float along = glm::dot(direction, forwardHorizontal);
  // Keeps the view 0.1 degrees short of vertical, also when the pitch went past it. With along at
  // -0.1 the step adds 0.1017, which leaves cos(89.9 degrees) = 0.0017 towards the old heading. At
  // the vertical itself the cross product with worldUp below would be zero.
  if (along < minCos) {
    direction += forwardHorizontal * (minCos - along);
    direction = glm::normalize(direction);
  }
  // A sideways step turns the heading more when the view is steep, so the angle is scaled by
  // horizontalLength. At 0.5 a yaw of 2 degrees steps by tan(1 degree) = 0.0175, and 0.0175 / 0.5
  // is again about 2 degrees.
  direction = glm::normalize(direction + right * std::tan(yawDegrees * kDegToRad * horizontalLength));
  // Taken from worldUp rather than up, which keeps the horizon level.
  right = glm::normalize(glm::cross(direction, worldUp));
  up = glm::cross(right, direction);
  updateHorizontal();
  updateView();
}

FPS_CameraBuilder::FPS_CameraBuilder(std::shared_ptr<FPS_Camera> c)
    : CustomCameraBuilder<FPS_CameraBuilder>(c), fps(std::move(c)) {}

FPS_CameraBuilder& FPS_CameraBuilder::withWorldHalfHeight(float halfHeight) {
  fps->worldHalfHeight = halfHeight;
  return *this;
}

FPS_CameraBuilder& FPS_CameraBuilder::withWorldUpDirection(float x, float y, float z) {
  fps->worldUp = {x, y, z};
  return *this;
}

std::shared_ptr<FPS_Camera> FPS_CameraBuilder::build() {
  fps->prepareFps();
  fps->prepare();
  // The builder keeps its pointer, so a second build() returns the same camera.
  return fps;
}

// [SECTION] FlightCamera

FlightCameraBuilder FlightCamera::create() { return FlightCameraBuilder(std::make_shared<FlightCamera>()); }

void FlightCamera::move(float distance) { move(direction * distance); }

void FlightCamera::pitchAndYaw(float pitchDegrees, float yawDegrees) {
  direction = glm::normalize(direction + up * std::tan(pitchDegrees * kDegToRad));
  up = glm::normalize(glm::cross(right, direction));
  direction = glm::normalize(direction + right * std::tan(yawDegrees * kDegToRad));
  // Taken from the camera's own up, so a roll is kept; pitch has no limit here, unlike in
  // FPS_Camera.
  right = glm::normalize(glm::cross(direction, up));
  updateView();
}

void FlightCamera::roll(float angleDegrees) {
  // Adding right * tan(angle) to a perpendicular up tilts it by that angle: 45 degrees gives up +
  // right. tan repeats every 180 degrees, so one call can roll by less than 90 only.
  up = glm::normalize(up + right * std::tan(angleDegrees * kDegToRad));
  right = glm::cross(direction, up);
  updateView();
}

FlightCameraBuilder::FlightCameraBuilder(std::shared_ptr<FlightCamera> c)
    : CustomCameraBuilder<FlightCameraBuilder>(c), flight(std::move(c)) {}

std::shared_ptr<FlightCamera> FlightCameraBuilder::build() {
  flight->prepare();
  return flight;
}

}  // namespace sre
