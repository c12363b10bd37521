// The frame cycle's own state: the canvas image kept between frames (multisampled, with smooth
// lines), the window size, the capture asked for, and the stored commands that an idle frame runs.
// Implemented in FrameCycle.cpp.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace sre {
class CachedImage;
}

namespace aem {

class FrameCycle {
 public:
  FrameCycle() = default;
  ~FrameCycle();
  FrameCycle(const FrameCycle&) = delete;
  FrameCycle& operator=(const FrameCycle&) = delete;

  // [SECTION] Window size and target
  // The window's pixel size for this frame; true when it changed since the last frame drawn.
  bool SetWindowSize(const glm::ivec2& size);
  glm::ivec2 WindowSize() const { return m_windowSize; }
  // Smooth lines: the canvas is drawn into the kept multisampled image, copied to the window.
  bool SmoothLines() const { return m_smoothLines; }
  void SetSmoothLines(bool on) { m_smoothLines = on; }
  int Samples() const { return m_multisampleSamples; }
  // The canvas image kept between frames (made on first use).
  sre::CachedImage& CanvasImage();
  // After the frame's pass: this frame's size is the last one drawn.
  void FinishFrame() { m_lastWindowSize = m_windowSize; }
  // Released while the context lives.
  void ReleaseImage();

  // [SECTION] Capture
  void RequestCapture() { m_captureFrame = true; }
  // The capture asked for, once.
  bool TakeCapture();

  // [SECTION] Stored commands
  void Store(const std::string& command);
  // Commands were stored since the last run.
  bool CommandDue() const { return m_runNURVACommandNextPass; }
  // The run begins: nothing is due any more.
  void BeginRun();
  void EndRun() { m_runningStoredCommand = 0; }
  bool Running() const { return m_runningStoredCommand != 0; }
  const std::deque<std::string>& Commands() const { return m_storedCommands; }
  // The next command, taken off the queue; false when none is left.
  bool TakeCommand(std::string& command);
  void ClearCommands() { m_storedCommands.clear(); }

 private:
  int m_multisampleSamples = 4;
  // Made by the first frame render, released by the view's destructor while the context lives.
  std::unique_ptr<sre::CachedImage> m_canvasImage;
  bool m_smoothLines = true;
  bool m_windowSizeChanged = false;
  glm::ivec2 m_windowSize{0, 0};
  glm::ivec2 m_lastWindowSize{0, 0};
  bool m_captureFrame = false;
  int m_runningStoredCommand = 0;
  bool m_runNURVACommandNextPass = false;
  std::deque<std::string> m_storedCommands;
};

}  // namespace aem
