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

glm::vec2 ViewCamera::WorldPoint(const glm::vec2& pixel) const {
  return WorldPointAt(m_camera->camera, pixel, WindowSize());
}

void ViewCamera::SyncCameraToCanvas() {
  const glm::vec2 size = WindowSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  WorldWindow w;
  m_canvas.Coordinates().GetWindow(w.x1, w.y1, w.x2, w.y2);
  FitCameraToWindow(*m_camera, w, size);
  m_fitToCanvas = false;
}

void ViewCamera::SyncCanvasToCamera() {
  const glm::vec2 size = WindowSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  const WorldWindow w = VisibleWindow(m_camera->camera, size);
  m_camera->setSpeed((w.x2 - w.x1) / 40.0f);
  m_camera->camera.setChangedFlag();
  CanvasCoordinates& c = m_canvas.Coordinates();
  if (c.Set(w.x1, w.y1, w.x2, w.y2)) m_canvas.SetUnitsPerPixel(m_canvas.GetDisplayScale() * (w.y2 - w.y1) / size.y);
  c.MarkSetByEngine(false);
  m_camera->camera.resetChangedFlag();
}

void ViewCamera::Follow(bool windowSizeChanged) {
  if (m_fitToCanvas || m_canvas.Coordinates().IsSetByEngine() || windowSizeChanged) {
    SyncCameraToCanvas();
    SyncCanvasToCamera();
  } else if (m_camera->camera.isChanged()) {
    SyncCanvasToCamera();
  }
}

bool ViewCamera::ZoomToCanvasWindow(float x1, float y1, float x2, float y2) {
  CanvasCoordinates& c = m_canvas.Coordinates();
  if (!IsGoodCanvasWindow(x1, y1, x2, y2)) return false;
  c.StoreWindow(x1, y1, x2, y2);
  SyncCameraToCanvas();
  SyncCanvasToCamera();
  m_renderer.SetAppUpdated(true);
  return true;
}

void ViewCamera::Drag(const glm::vec2& anchor, const glm::vec2& world) {
  DragBy(*m_camera, anchor, world);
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
