// The frame cycle's own state: the canvas image kept between frames (multisampled, with smooth
// lines), the window size, the capture asked for, the stored commands that an idle frame runs, and
// the pace of the frames drawn while the engine works and when its "Please Wait" shows. Implemented
// in FrameCycle.cpp.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace sre {
class CachedImage;
}

namespace aem {

class FrameCycle {
 public:
  FrameCycle();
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

  // [SECTION] Frames while the engine works
  // The engine yields after every row of a solve or a grid. A frame is due once the engine has
  // worked, since the last frame the view drew ended, the frame time and at least twice as long as
  // that frame took to draw: the work gets at least two thirds of the time, whatever drawing costs.
  using Clock = std::function<double()>;  // seconds
  // The clock of these frames: the steady clock, unless a test gives its own.
  void SetWorkClock(Clock clock);
  double Now() const { return m_workClock(); }
  bool WorkFrameDue(double now, double frameTime) const;
  // A frame the view drew itself, from start to end (clock seconds); a frame drawn for a change of
  // the window (windowChange) keeps the cost of the frame before it.
  void FrameDrawn(double start, double end, bool windowChange = false);
  // A clock that each reading moves on by `step` seconds, whatever the machine's speed: a recorded
  // session's work shows "Please Wait" and draws its frames alike when it is played again.
  static Clock CountingClock(double step);

  // [SECTION] "Please Wait"
  // The work's popup shows only once the work has lasted this long (clock seconds): shorter work
  // draws no frame at all. Input is held from the work's start either way.
  static constexpr double kPleaseWaitDelay = 0.3;
  void BeginWork(double now) { m_workStart = now; }
  bool PleaseWaitDue(double now) const { return now - m_workStart >= kPleaseWaitDelay; }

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
  Clock m_workClock;
  bool m_frameDrawn = false;  // a frame was drawn: its end and cost below are known
  double m_lastFrameEnd = 0.0;
  double m_lastFrameCost = 0.0;
  double m_workStart = 0.0;  // when the work under "Please Wait" began (clock seconds)
};

}  // namespace aem
