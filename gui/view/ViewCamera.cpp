/*
 * Keeps a 2D canvas coordinate window and a perspective camera showing the same region, in either
 * direction. Follow picks the direction: a new canvas window or a resized viewport refits the
 * camera, while a camera moved by dragging, zooming or keys is written back to the canvas. Canvas
 * coordinates are doubles, but the camera works in floats relative to a view origin, so
 * conversions add or subtract that origin.
 */
#include "gui/view/ViewCamera.hpp"

#include "gui/view/CameraNavigation.hpp"
#include "gui/core/Canvas.hpp"
#include "sre/SDLRenderer.hpp"

namespace aem {

ViewCamera::ViewCamera(GraphicsWindow& canvas, sre::SDLRenderer& renderer)
    : m_canvas(canvas),
      m_renderer(renderer),
      m_camera(sre::FPS_Camera::create()
                   .withPosition(0.0f, -2.5f, 4.0f)
                   .withDirection(0.0f, 0.0f, -1.0f)
                   .withUpDirection(0.0f, 1.0f, 0.0f)
                   .withWorldUpDirection(0.0f, 1.0f, 0.0f)
                   .withSpeed(2.0f)
                   .withWorldHalfHeight(3.5f)
                   .build()) {}

glm::vec2 ViewCamera::WindowSize() const {
  const glm::ivec2 size = m_renderer.getWindowSizeInPixels();
  return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

glm::dvec2 ViewCamera::ViewOrigin() const { return {m_canvas.ViewOriginX(), m_canvas.ViewOriginY()}; }

glm::dvec2 ViewCamera::WorldPoint(const glm::vec2& pixel) const {
  return ViewOrigin() + glm::dvec2(WorldPointAt(m_camera->camera, pixel, WindowSize()));
}

void ViewCamera::SyncCameraToCanvas() {
  const glm::vec2 size = WindowSize();
  // With no drawable area the method leaves before clearing m_fitToCanvas, so a pending fit is
  // tried again on a later Follow.
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  m_canvas.Coordinates().GetWindow(x1, y1, x2, y2);
  // FollowView may move the origin, so it has to run before ViewOrigin is read for the subtraction
  // below.
  m_canvas.FollowView(0.5 * (x1 + x2), 0.5 * (y1 + y2), y2 - y1);
  const glm::dvec2 o = ViewOrigin();
  const WorldWindow w{static_cast<float>(x1 - o.x), static_cast<float>(y1 - o.y), static_cast<float>(x2 - o.x),
                      static_cast<float>(y2 - o.y)};
  FitCameraToWindow(*m_camera, w, size);
  m_fitToCanvas = false;
}

void ViewCamera::SyncCanvasToCamera() {
  const glm::vec2 size = WindowSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  const WorldWindow w = VisibleWindow(m_camera->camera, size);
  // Speed scales with the visible width: a window 80 units wide gives 2.0.
  m_camera->setSpeed((w.x2 - w.x1) / 40.0f);
  m_camera->camera.setChangedFlag();
  const glm::dvec2 o = ViewOrigin();
  const double x1 = o.x + w.x1, y1 = o.y + w.y1, x2 = o.x + w.x2, y2 = o.y + w.y2;
  // A camera panned far from the view origin takes the origin along (by whole units, so the
  // camera's new place is exact).
  if (m_canvas.FollowView(0.5 * (x1 + x2), 0.5 * (y1 + y2), y2 - y1)) {
    // Moving the camera back by the shift keeps it at the same world place: if the origin goes
    // from 0 to 100, a camera at x = 120 becomes 20.
    const glm::dvec2 shift = ViewOrigin() - o;
    m_camera->setPosition(m_camera->position - glm::vec3(static_cast<float>(shift.x), static_cast<float>(shift.y), 0.0f));
  }
  CanvasCoordinates& c = m_canvas.Coordinates();
  if (c.Set(x1, y1, x2, y2)) m_canvas.SetUnitsPerPixel(m_canvas.GetDisplayScale() * (y2 - y1) / size.y);
  // Clearing this mark and the camera's changed flag stops the next Follow from treating this sync
  // as a new change.
  c.MarkSetByEngine(false);
  m_camera->camera.resetChangedFlag();
}

void ViewCamera::Follow(bool windowSizeChanged) {
  if (m_fitToCanvas || m_canvas.Coordinates().IsSetByEngine() || windowSizeChanged) {
    SyncCameraToCanvas();
    // Reading the camera back stores the window it really shows after the fit.
    SyncCanvasToCamera();
  } else if (m_camera->camera.isChanged()) {
    SyncCanvasToCamera();
  }
}

bool ViewCamera::ZoomToCanvasWindow(double x1, double y1, double x2, double y2) {
  CanvasCoordinates& c = m_canvas.Coordinates();
  if (!IsGoodCanvasWindow(x1, y1, x2, y2)) return false;
  c.StoreWindow(x1, y1, x2, y2);
  SyncCameraToCanvas();
  SyncCanvasToCamera();
  m_renderer.SetAppUpdated(true);
  return true;
}

void ViewCamera::Drag(const glm::dvec2& anchor, const glm::dvec2& world) {
  // The camera moves opposite to the pointer: anchor x 5 and pointer x 7 give -2.
  DragBy(*m_camera, glm::vec2(anchor - world), glm::vec2(0.0f));
  m_renderer.SetAppUpdated(true);
}

// A zoom that would leave no visible extent (float resolution) is not taken.
void ViewCamera::Zoom(float steps) {
  ZoomBySteps(*m_camera, steps);
  m_renderer.SetAppUpdated(true);
}

bool ViewCamera::NavigateByKey(SDL_Keycode key) {
  if (PanByArrowKey(*m_camera, key)) return true;
  const int steps = ZoomStepsOfKey(key);
  if (steps == 0) return false;
  Zoom(static_cast<float>(steps));
  return true;
}

}  // namespace aem
