// Cached image: its targets, the resolve after a drawing and the copy into the window.
#include "sre/CachedImage.hpp"

#include <GL/glew.h>

#include "sre/Framebuffer.hpp"
#include "sre/Renderer.hpp"

namespace sre {

namespace {

// The colour format that stores what the window's framebuffer would: sRGB-encoded when the window's
// is, so that a copy gives the pixels a drawing straight into the window gives.
GLenum WindowColorFormat() {
  GLint encoding = GL_LINEAR;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING,
                                        &encoding);
  if (glGetError() != GL_NO_ERROR) encoding = GL_LINEAR;
  // A failed query was turned into GL_LINEAR above and so gives plain GL_RGBA8.
  return encoding == GL_SRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8;
}

// The depth format of the window's framebuffer, so that lines close in depth decide alike.
GLenum WindowDepthFormat() {
  GLint depth = 0, stencil = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
  if (glGetError() != GL_NO_ERROR) return GL_DEPTH_COMPONENT24;
  // A depth blit needs the same depth format on both sides, so the window's bits are followed.
  // With 24 depth and 8 stencil bits the last line gives GL_DEPTH24_STENCIL8; a window reporting 0
  // depth bits also ends there and gets 24.
  if (depth >= 32) return stencil > 0 ? GL_DEPTH32F_STENCIL8 : GL_DEPTH_COMPONENT32;
  if (depth <= 16 && depth > 0) return GL_DEPTH_COMPONENT16;
  return stencil > 0 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
}

}  // namespace

CachedImage::~CachedImage() { Release(); }

// Lets go of the framebuffer before the texture attached to it; the GL context has to be current.
// Names return to 0 and m_target to null, so a second call does nothing and the next
// NeedsDrawing() builds everything anew.
void CachedImage::Release() {
  m_target.reset();
  if (m_resolvedFramebuffer != 0) glDeleteFramebuffers(1, &m_resolvedFramebuffer);
  if (m_resolvedTexture != 0) glDeleteTextures(1, &m_resolvedTexture);
  if (m_targetTexture != 0) glDeleteTextures(1, &m_targetTexture);
  m_resolvedFramebuffer = m_resolvedTexture = m_targetTexture = 0;
}

// Returns true when the caller must draw and then call Finished(). The key is stored as valid
// before the drawing has happened, so a caller that ignores a true result can get false next time,
// for an image that was not filled.
bool CachedImage::NeedsDrawing(const std::vector<double>& key, glm::ivec2 size, int samples) {
  if (size != m_size || samples != m_samples || !m_target) {
    Release();
    m_size = size;
    m_samples = samples;
    // New textures have no defined content, so an equal key must not count as a hit.
    m_valid = false;
    const GLsizei w = size.x, h = size.y;
    if (samples > 1) {
      glEnable(GL_MULTISAMPLE);
      glGenTextures(1, &m_targetTexture);
      glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, m_targetTexture);
      glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_SRGB8, w, h, GL_TRUE);
      glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
      m_target = Framebuffer::create()
                     .withMultisampleTexture(m_targetTexture, w, h)
                     .withDepthFormat(WindowDepthFormat())
                     .withName("Cached Image")
                     .build();
      // A resolve needs the multisampled target's format.
      glGenTextures(1, &m_resolvedTexture);
      glBindTexture(GL_TEXTURE_2D, m_resolvedTexture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    } else {
      glGenTextures(1, &m_targetTexture);
      glBindTexture(GL_TEXTURE_2D, m_targetTexture);
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(WindowColorFormat()), w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      m_target = Framebuffer::create()
                     .withTexture2D(m_targetTexture, w, h)
                     .withDepthFormat(WindowDepthFormat())
                     .withName("Cached Image")
                     .build();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Only a multisampled target has a second texture to resolve into. A nonzero
    // m_resolvedFramebuffer later tells the other methods which case they are in.
    if (m_resolvedTexture != 0) {
      glGenFramebuffers(1, &m_resolvedFramebuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, m_resolvedFramebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_resolvedTexture, 0);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    Renderer::checkGLError("Cached Image");
  }
  if (m_valid && key == m_key) {
    // In check mode a matching key still asks for a drawing. Finished() compares the pixels kept
    // here with the new ones: a difference means that the key missed something the image depends
    // on.
    if (!m_check) return false;
    m_kept = ReadPixels();
    m_comparing = true;
  }
  m_key = key;
  m_valid = true;
  return true;
}

void CachedImage::Finished() {
  ++m_drawings;
  // The resolve has to come first, since ReadPixels() reads the resolved copy, which would
  // otherwise still hold the previous drawing.
  if (m_resolvedFramebuffer != 0) Resolve();
  if (m_comparing && ReadPixels() != m_kept) ++m_staleFrames;
  m_comparing = false;
}

std::vector<std::uint8_t> CachedImage::ReadPixels() const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_size.x) * static_cast<std::size_t>(m_size.y) * 4);
  // glReadPixels cannot read a multisampled framebuffer, so the resolved copy is read instead.
  if (m_resolvedFramebuffer != 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolvedFramebuffer);
  } else {
    m_target->bind();
  }
  // Rows must be packed without gaps to fit the vector. An alignment of 8 would stretch a 3 pixel
  // row from 12 to 16 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m_size.x, m_size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return pixels;
}

void CachedImage::Resolve() {
  m_target->bind();
  GLint source = 0;
  // The blit needs the target on the read side only, so the id that bind() made current is fetched
  // and bound there.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &source);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolvedFramebuffer);
  // A blit is clipped by the scissor box, which would leave old pixels outside it.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void CachedImage::CopyToWindow() const {
  if (!m_target) return;
  GLint draw = 0;
  // The destination is the framebuffer bound for drawing on entry, remembered because
  // m_target->bind() replaces it.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  if (m_resolvedFramebuffer != 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolvedFramebuffer);
  } else {
    m_target->bind();
    GLint source = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &source);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
  // Stored pixels, copied as they are: no encoding on the way.
  const GLboolean srgb = glIsEnabled(GL_FRAMEBUFFER_SRGB);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_FRAMEBUFFER_SRGB);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // And its depth (same format as the window's): what is drawn live meets the image's lines as it
  // would in one drawing.
  m_target->bind();
  // Depth comes from m_target even with multisampling, as the resolved framebuffer has colour
  // only.
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
  glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  if (srgb) glEnable(GL_FRAMEBUFFER_SRGB);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(draw));
}

}  // namespace sre
