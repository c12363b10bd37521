// The view's camera: the plan-view camera over the canvas, kept in step with the canvas window,
// and its pan and zoom by mouse and keys. The camera works relative to the canvas's view origin
// (single precision near it); what it gives and takes is in map coordinates (double).
#pragma once

#include <SDL_keycode.h>

#include <memory>

#include <glm/glm.hpp>

#include "sre/Camera.hpp"

namespace sre {
class SDLRenderer;
}

namespace aem {

class GraphicsWindow;

class ViewCamera {
 public:
  // The canvas and the renderer (the window's size, frames asked for) outlive the camera.
  ViewCamera(GraphicsWindow& canvas, sre::SDLRenderer& renderer);

  // The camera of the frame's render pass.
  sre::Camera& RenderCamera() { return m_camera->camera; }
  const sre::FPS_Camera& Navigation() const { return *m_camera; }
  // The window's size in pixels.
  glm::vec2 WindowSize() const;
  // The canvas's view origin (map coordinates).
  glm::dvec2 ViewOrigin() const;
  // The world point under a window pixel (origin at the top left), in map coordinates.
  glm::dvec2 WorldPoint(const glm::vec2& pixel) const;

  // The camera shows the canvas window (fitted to the window's aspect).
  void SyncCameraToCanvas();
  // The canvas window becomes what the camera shows; pushed to the engine.
  void SyncCanvasToCamera();
  // Every frame update: after a fit request, an engine window or a new window size the camera
  // follows the canvas and the canvas the camera; after a pan or zoom only the canvas.
  void Follow(bool windowSizeChanged);
  // The camera follows the canvas window on the next frame update.
  void RequestFit() { m_fitToCanvas = true; }
  // Shows the world rectangle: false, and nothing changes, for a degenerate one.
  bool ZoomToCanvasWindow(double x1, double y1, double x2, double y2);
  // Pan: the camera moves by the drag anchor minus the world point.
  void Drag(const glm::dvec2& anchor, const glm::dvec2& world);
  // Pan by the last drag anchor (the pointer's world point after the last mouse event).
  void DragFromLastPoint(const glm::dvec2& world) { Drag(m_lastMouseWorld, world); }
  void SetLastMouseWorld(const glm::dvec2& world) { m_lastMouseWorld = world; }
  // Wheel zoom by steps of 6%.
  void Zoom(float steps);
  // Ctrl with an arrow key pans, with a zoom key zooms; false for other keys.
  bool NavigateByKey(SDL_Keycode key);

 private:
  GraphicsWindow& m_canvas;
  sre::SDLRenderer& m_renderer;
  std::shared_ptr<sre::FPS_Camera> m_camera;
  bool m_fitToCanvas = true;
  glm::dvec2 m_lastMouseWorld{0.0, 0.0};
};

}  // namespace aem
