// The frame cycle's own state: the kept canvas image, the window size, the capture, the stored
// commands and the pace of the frames drawn while the engine works.
#include "gui/view/FrameCycle.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "sre/CachedImage.hpp"

namespace aem {

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FrameCycle::FrameCycle() : m_workClock(SteadySeconds) {}

FrameCycle::~FrameCycle() = default;

// [SECTION] Window size and target
bool FrameCycle::SetWindowSize(const glm::ivec2& size) {
  m_windowSize = size;
  m_windowSizeChanged = m_windowSize != m_lastWindowSize;
  return m_windowSizeChanged;
}

sre::CachedImage& FrameCycle::CanvasImage() {
  if (!m_canvasImage) m_canvasImage = std::make_unique<sre::CachedImage>();
  return *m_canvasImage;
}

void FrameCycle::ReleaseImage() { m_canvasImage.reset(); }

// [SECTION] Capture
bool FrameCycle::TakeCapture() {
  const bool asked = m_captureFrame;
  m_captureFrame = false;
  return asked;
}

// [SECTION] Stored commands
void FrameCycle::Store(const std::string& command) {
  m_storedCommands.push_back(command);
  m_runNURVACommandNextPass = true;
}

void FrameCycle::BeginRun() {
  m_runNURVACommandNextPass = false;
  m_runningStoredCommand = 1;
}

bool FrameCycle::TakeCommand(std::string& command) {
  if (m_storedCommands.empty()) return false;
  command = m_storedCommands.front();
  m_storedCommands.pop_front();
  return true;
}

// [SECTION] Frames while the engine works
void FrameCycle::SetWorkClock(Clock clock) {
  m_workClock = clock ? std::move(clock) : Clock(SteadySeconds);
  m_frameDrawn = false;
}

bool FrameCycle::WorkFrameDue(double now, double frameTime) const {
  return !m_frameDrawn || now - m_lastFrameEnd >= std::max(frameTime, 2.0 * m_lastFrameCost);
}

void FrameCycle::FrameDrawn(double start, double end, bool windowChange) {
  // A window change's frame (the canvas image made anew) keeps the pace of the frames before it.
  if (!windowChange || !m_frameDrawn) m_lastFrameCost = end - start;
  m_frameDrawn = true;
  m_lastFrameEnd = end;
}

FrameCycle::Clock FrameCycle::CountingClock(double step) {
  return [step, now = 0.0]() mutable { return now += step; };
}

}  // namespace aem
