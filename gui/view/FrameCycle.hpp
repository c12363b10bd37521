// The frame cycle's own state: the frame's target (the multisampled framebuffer of smooth lines,
// sized to the window), the window size, the capture asked for, and the stored commands that an
// idle frame runs. Implemented in FrameCycle.cpp.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace sre {
class Framebuffer;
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
  bool WindowSizeChanged() const { return m_windowSizeChanged; }
  // Smooth lines: the frame draws into a multisampled target, blitted to the window.
  bool SmoothLines() const { return m_smoothLines; }
  void SetSmoothLines(bool on);
  // The multisampled sRGB target of the window's size, made again when the size changed.
  void PrepareTarget();
  const std::shared_ptr<sre::Framebuffer>& Target() const { return m_multisampleFramebuffer; }
  // After the frame's pass: the target to the window (not on the frame smooth lines came on).
  void FinishTarget();
  void ReleaseTarget() { m_multisampleFramebuffer.reset(); }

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
  unsigned int m_multisampleTexture = 0;
  int m_multisampleSamples = 4;
  std::shared_ptr<sre::Framebuffer> m_multisampleFramebuffer;
  bool m_smoothLines = true;
  bool m_skipBlit = false;
  bool m_windowSizeChanged = false;
  glm::ivec2 m_windowSize{0, 0};
  glm::ivec2 m_lastWindowSize{0, 0};
  bool m_captureFrame = false;
  int m_runningStoredCommand = 0;
  bool m_runNURVACommandNextPass = false;
  std::deque<std::string> m_storedCommands;
};

}  // namespace aem
