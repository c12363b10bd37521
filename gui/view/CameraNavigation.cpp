/*
 * Turns rectangles, pixels, keys and drags into changes of an orthographic camera, and back into
 * world coordinates. The half height is the only measure of scale; the width follows from the
 * window's aspect. Code that changes the projection or the position also keeps the camera's
 * changed flag or stored half height in step.
 */
#include "gui/view/CameraNavigation.hpp"

#include <algorithm>

namespace aem {

void FitCameraToWindow(sre::FPS_Camera& camera, const WorldWindow& w, glm::vec2 windowSize) {
  const float dx = w.x2 - w.x1, dy = w.y2 - w.y1;
  // A rectangle 200 wide and 100 high in a 400 x 400 window gives max(100, 200) / 2 = 100, so its
  // full width fits.
  const float s = windowSize.x / windowSize.y > dx / dy ? dy / 2.0f
                                                       : std::max(dy, windowSize.y * dx / windowSize.x) / 2.0f;
  camera.worldHalfHeight = s;
  camera.camera.setOrthographicProjection(s, camera.nearPlane, camera.farPlane);
  camera.camera.setChangedFlag();
  camera.setPosition({w.x1 + dx / 2.0f, w.y1 + dy / 2.0f, 10.0f});
}

WorldWindow VisibleWindow(const sre::Camera& camera, glm::vec2 windowSize) {
  const glm::vec3 a = camera.screenPointToRay({0.0f, 0.0f}, windowSize)[0];
  const glm::vec3 b = camera.screenPointToRay(windowSize, windowSize)[0];
  return {a.x, a.y, b.x, b.y};
}

glm::vec2 WorldPointAt(const sre::Camera& camera, glm::vec2 pixel, glm::vec2 windowSize) {
  // The ray takes y upwards: in a window 600 high, pixel y 0 becomes 600.
  const glm::vec3 o = camera.screenPointToRay({pixel.x, windowSize.y - pixel.y}, windowSize)[0];
  return {o.x, o.y};
}

bool PanByArrowKey(sre::FPS_Camera& camera, SDL_Keycode key) {
  using D = sre::FPS_Camera::Direction;
  D direction = D::Left;
  switch (key) {
    case SDLK_LEFT: direction = D::Left; break;
    case SDLK_RIGHT: direction = D::Right; break;
    case SDLK_UP: direction = D::Up; break;
    case SDLK_DOWN: direction = D::Down; break;
    default: return false;
  }
  camera.move(camera.getSpeed() / kKeyPanDivisor, direction);
  camera.camera.setChangedFlag();
  return true;
}

int ZoomStepsOfKey(SDL_Keycode key) {
  if (key == SDLK_EQUALS) return -1;
  if (key == SDLK_MINUS) return 1;
  return 0;
}

bool ZoomBySteps(sre::FPS_Camera& camera, float steps) {
  const float before = camera.worldHalfHeight;
  camera.zoom(steps * kZoomStep);
  const float h = camera.worldHalfHeight;
  const glm::vec3 c = camera.position;
  // Fails when the extent is lost in rounding: near 5.7e6 singles lie 0.5 apart, so a half height
  // of 0.1 leaves both edges on the centre.
  if (h > 0.0f && c.x - h < c.x + h && c.y - h < c.y + h) return true;
  camera.worldHalfHeight = before;
  camera.camera.setOrthographicProjection(before, camera.nearPlane, camera.farPlane);
  return false;
}

void DragBy(sre::FPS_Camera& camera, glm::vec2 anchor, glm::vec2 world) {
  // With the anchor at 100 and the pointer over 103, the camera moves by -3, which brings 100 back
  // under the pointer.
  camera.move(glm::vec3(anchor.x - world.x, anchor.y - world.y, 0.0f));
  camera.camera.setChangedFlag();
}

}  // namespace aem
