// The frame cycle's own state: the frame's target, the window size, the capture and the stored
// commands.
#include "gui/view/FrameCycle.hpp"

#include <GL/glew.h>

#include "sre/Framebuffer.hpp"
#include "sre/Renderer.hpp"

namespace aem {

FrameCycle::~FrameCycle() = default;

// [SECTION] Window size and target
bool FrameCycle::SetWindowSize(const glm::ivec2& size) {
  m_windowSize = size;
  m_windowSizeChanged = m_windowSize != m_lastWindowSize;
  return m_windowSizeChanged;
}

void FrameCycle::SetSmoothLines(bool on) {
  if (on && !m_smoothLines) m_skipBlit = true;
  m_smoothLines = on;
}

void FrameCycle::PrepareTarget() {
  if (!(m_smoothLines && (m_windowSizeChanged || !m_multisampleFramebuffer))) return;
  if (m_multisampleTexture != 0) {
    GLuint old = m_multisampleTexture;
    glDeleteTextures(1, &old);
  }
  glEnable(GL_MULTISAMPLE);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
  glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, m_multisampleSamples, GL_SRGB8, m_windowSize.x, m_windowSize.y,
                          GL_TRUE);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
  sre::Renderer::checkGLError("Multisample Texture");
  m_multisampleTexture = texture;
  m_multisampleFramebuffer = sre::Framebuffer::create()
                                 .withMultisampleTexture(texture, m_windowSize.x, m_windowSize.y)
                                 .withName("Multisample Framebuffer")
                                 .build();
}

void FrameCycle::FinishTarget() {
  if (m_smoothLines) {
    if (m_skipBlit) {
      m_skipBlit = false;
    } else {
      m_multisampleFramebuffer->bind();
      GLint source = 0;
      glGetIntegerv(GL_FRAMEBUFFER_BINDING, &source);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, m_lastWindowSize.x, m_lastWindowSize.y, 0, 0, m_lastWindowSize.x,
                        m_lastWindowSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
  } else {
    m_skipBlit = false;
  }
  m_lastWindowSize = m_windowSize;
}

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

}  // namespace aem
