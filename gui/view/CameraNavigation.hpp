// The plan-view camera's navigation: fitting it to a world rectangle, the rectangle it shows, the
// world point under a window pixel, and the steps of keyboard and mouse panning and zooming. Pure
// camera maths: no window, no OpenGL.
#pragma once

#include <SDL_keycode.h>

#include <glm/glm.hpp>

#include "sre/Camera.hpp"

namespace aem {

// One zoom step: the view widens (positive) or narrows (negative) by 6 %.
inline constexpr float kZoomStep = 0.06f;
// Keyboard panning moves by the camera's speed over this.
inline constexpr float kKeyPanDivisor = 5.0f;

// A world rectangle: x1 < x2, y1 < y2 for a window that can be shown.
struct WorldWindow {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
};

// The camera shows the rectangle, widened to the window's aspect and centred on it.
void FitCameraToWindow(sre::FPS_Camera& camera, const WorldWindow& w, glm::vec2 windowSize);
// The rectangle the camera shows in a window of that size in pixels.
WorldWindow VisibleWindow(const sre::Camera& camera, glm::vec2 windowSize);
// The world point under a window pixel (origin at the top left, y downwards): the first two
// coordinates of the camera's ray through it.
glm::vec2 WorldPointAt(const sre::Camera& camera, glm::vec2 pixel, glm::vec2 windowSize);

// Ctrl+arrow: the camera moves by its speed / 5 in the arrow's direction; false for other keys.
bool PanByArrowKey(sre::FPS_Camera& camera, SDL_Keycode key);
// Ctrl+"=" narrows by one step (-1), Ctrl+"-" widens by one (+1); 0 for other keys.
int ZoomStepsOfKey(SDL_Keycode key);
// Zooms by steps x 6 % (one call, as the wheel's amount); a zoom that would leave no visible
// extent in single precision is not taken (false).
bool ZoomBySteps(sre::FPS_Camera& camera, float steps);
// A drag step: the camera moves by the anchor minus the world point, so that the world point
// under the pointer stays where the drag took it.
void DragBy(sre::FPS_Camera& camera, glm::vec2 anchor, glm::vec2 world);

}  // namespace aem
