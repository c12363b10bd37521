// Framebuffer: attachments, status check, binding.
#include "sre/Framebuffer.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

#include "sre/Log.hpp"
#include "sre/Renderer.hpp"
#include "sre/Texture.hpp"

namespace sre {

using FramebufferBuilder = Framebuffer::FramebufferBuilder;

Framebuffer::FramebufferBuilder Framebuffer::create() { return FramebufferBuilder(); }

// Takes a bare GL texture name, which the framebuffer attaches but does not delete. The size given
// here replaces one set earlier.
FramebufferBuilder& FramebufferBuilder::withMultisampleTexture(uint32_t texture, int width, int height) {
  multisampleTexture = texture;
  size = glm::uvec2(static_cast<unsigned>(width), static_cast<unsigned>(height));
  return *this;
}

FramebufferBuilder& FramebufferBuilder::withTexture2D(uint32_t texture, int width, int height) {
  plainTexture = texture;
  size = glm::uvec2(static_cast<unsigned>(width), static_cast<unsigned>(height));
  return *this;
}

FramebufferBuilder& FramebufferBuilder::withDepthFormat(uint32_t format) {
  depthFormat = format;
  return *this;
}

FramebufferBuilder& FramebufferBuilder::withColorTexture(std::shared_ptr<Texture> texture) {
  // The first texture sets the size if nothing has yet: after one of 512x512, another of 256x256
  // leaves it at 512x512. The size matters for the renderbuffers that build() allocates.
  if (size == glm::uvec2(0, 0))
    size = glm::uvec2(static_cast<unsigned>(texture->getWidth()), static_cast<unsigned>(texture->getHeight()));
  // The order of the calls decides the attachment: the first texture becomes colour attachment 0,
  // the next 1.
  textures.push_back(std::move(texture));
  return *this;
}

FramebufferBuilder& FramebufferBuilder::withDepthTexture(std::shared_ptr<Texture> texture) {
  if (size == glm::uvec2(0, 0))
    size = glm::uvec2(static_cast<unsigned>(texture->getWidth()), static_cast<unsigned>(texture->getHeight()));
  depthTexture = std::move(texture);
  return *this;
}

FramebufferBuilder& FramebufferBuilder::withName(const std::string& n) {
  name = n;
  return *this;
}

// The renderer's list holds a plain pointer, which the destructor must take out again.
Framebuffer::Framebuffer(const std::string& n) : name(n) {
  if (Renderer::instance != nullptr) Renderer::instance->framebuffers.push_back(this);
}

Framebuffer::~Framebuffer() {
  Renderer* r = Renderer::instance;
  // Without a renderer there is no list to leave, and the GL deletions are skipped too.
  if (r == nullptr) return;
  r->framebuffers.erase(std::remove(r->framebuffers.begin(), r->framebuffers.end(), this), r->framebuffers.end());
  if (renderbuffer != 0) glDeleteRenderbuffers(1, &renderbuffer);
  if (colorRenderbuffer != 0) glDeleteRenderbuffers(1, &colorRenderbuffer);
  glDeleteFramebuffers(1, &frameBufferObjectId);
}

// Attaches the colour targets, then depth, and checks the result while the new framebuffer is
// still bound. An incomplete one is logged but returned all the same. Framebuffer 0 is bound
// afterwards, not the one bound before the call, so a caller in the middle of drawing must bind
// its own again.
std::shared_ptr<Framebuffer> FramebufferBuilder::build() {
  if (name.empty()) name = "Framebuffer";
  std::shared_ptr<Framebuffer> fb(new Framebuffer(name));
  fb->size = size;
  auto w = static_cast<GLsizei>(size.x), h = static_cast<GLsizei>(size.y);
  glEnable(GL_MULTISAMPLE);
  glGenFramebuffers(1, &fb->frameBufferObjectId);
  glBindFramebuffer(GL_FRAMEBUFFER, fb->frameBufferObjectId);

  std::vector<GLenum> drawBuffers;
  if (multisampleTexture != 0) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, multisampleTexture, 0);
    drawBuffers.push_back(GL_COLOR_ATTACHMENT0);
  }
  if (plainTexture != 0) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, plainTexture, 0);
    drawBuffers.push_back(GL_COLOR_ATTACHMENT0);
  }
  for (size_t k = 0; k < textures.size(); ++k) {
    auto attachment = static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + k);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, textures[k]->getNativeTextureId(), 0);
    drawBuffers.push_back(attachment);
  }
  if (textures.empty() && multisampleTexture == 0 && plainTexture == 0) {
    // Kept and released with the framebuffer, like the depth renderbuffer.
    glGenRenderbuffers(1, &fb->colorRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, fb->colorRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb->colorRenderbuffer);
  }
  const GraphicsInfo& info = Renderer::graphicsInfo();
  if (depthTexture) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture->getNativeTextureId(), 0);
  } else {
    glGenRenderbuffers(1, &fb->renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, fb->renderbuffer);
    // A format set on the builder wins over these defaults: 16 bits on OpenGL ES before 3, 24 bits
    // on later ES, and a size left to the driver on desktop GL.
    GLenum format = GL_DEPTH_COMPONENT;
    if (info.openGlEs) format = info.glVersionMajor < 3 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
    if (depthFormat != 0) format = depthFormat;
    // Attachments of one framebuffer must agree in their sample count, so the multisample texture
    // needs 4 samples too; with another count the status check reports an incomplete framebuffer.
    if (multisampleTexture != 0)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, format, w, h);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    // These formats pack depth and stencil together and need the combined attachment point; at the
    // depth point alone, the stencil part would not be usable.
    const bool stencil = format == GL_DEPTH24_STENCIL8 || format == GL_DEPTH32F_STENCIL8;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, fb->renderbuffer);
  }
  // OpenGL ES before 3 has neither call in its core. The colour renderbuffer made above is not in
  // the list, so when it is the only colour target, colour is neither drawn nor read.
  if (!(info.openGlEs && info.glVersionMajor < 3)) {
    glDrawBuffers(static_cast<GLsizei>(drawBuffers.size()), drawBuffers.data());
    glReadBuffer(drawBuffers.empty() ? GL_NONE : GL_COLOR_ATTACHMENT0);
  }
  checkStatus();
  // The shared pointers are copied, which keeps the textures alive as long as the framebuffer and
  // lets bind() attach them again.
  fb->textures = textures;
  fb->multisampleTexture = multisampleTexture;
  fb->plainTexture = plainTexture;
  fb->depthTexture = depthTexture;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return fb;
}

// Looks at whichever framebuffer is bound to GL_FRAMEBUFFER, so the one to check must be bound
// first. It only logs; the caller gets no result.
void Framebuffer::checkStatus() {
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return;
  const char* text = nullptr;
  switch (status) {
    case GL_FRAMEBUFFER_UNDEFINED: text = "GL_FRAMEBUFFER_UNDEFINED"; break;
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: text = "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT"; break;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: text = "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT"; break;
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER: text = "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER"; break;
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER: text = "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER"; break;
    case GL_FRAMEBUFFER_UNSUPPORTED: text = "FRAMEBUFFER_UNSUPPORTED"; break;
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: text = "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE"; break;
    case GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS: text = "GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS"; break;
    default: break;
  }
  if (text != nullptr) {
    LOG_ERROR("Invalid framebuffer: %s", text);
  } else {
    char unknown[50];
    // Covers values not listed above, such as the 0 that GL returns when the check itself fails.
    // The text needs at most 32 bytes with its terminator.
    std::snprintf(unknown, sizeof unknown, "Unknown error code: %i", static_cast<int>(status));
    LOG_ERROR("Invalid framebuffer: %s", unknown);
  }
}

// When dirty, attaches the textures again under their current GL names, then clears the flag so
// that later binds cost one call. The attachment points must match those in build(). The
// renderbuffers are left out, as their names stay the same after build().
void Framebuffer::bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, frameBufferObjectId);
  if (!dirty) return;
  if (multisampleTexture != 0)
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, multisampleTexture, 0);
  if (plainTexture != 0)
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, plainTexture, 0);
  for (size_t k = 0; k < textures.size(); ++k)
    glFramebufferTexture2D(GL_FRAMEBUFFER, static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + k), GL_TEXTURE_2D,
                           textures[k]->getNativeTextureId(), 0);
  if (depthTexture)
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture->getNativeTextureId(), 0);
  dirty = false;
}

}  // namespace sre
