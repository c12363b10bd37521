// Offscreen render target: a framebuffer object with colour attachments (textures or one
// multisample texture), a depth attachment (texture or renderbuffer), a size and a name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sre {

class Texture;

class Framebuffer {
 public:
  class FramebufferBuilder {
   public:
    // The GL name of a 2-D multisample texture (owned by the caller) and its size.
    FramebufferBuilder& withMultisampleTexture(uint32_t texture, int width, int height);
    // A plain 2D texture made by the caller (any colour format) as the colour attachment.
    FramebufferBuilder& withTexture2D(uint32_t texture, int width, int height);
    // The sized format of the depth renderbuffer made when no depth texture is given.
    FramebufferBuilder& withDepthFormat(uint32_t format);
    // Colour texture k becomes colour attachment k; the first texture given sets the size.
    FramebufferBuilder& withColorTexture(std::shared_ptr<Texture> texture);
    FramebufferBuilder& withDepthTexture(std::shared_ptr<Texture> texture);
    FramebufferBuilder& withName(const std::string& name);
    std::shared_ptr<Framebuffer> build();

   private:
    FramebufferBuilder() = default;
    std::vector<std::shared_ptr<Texture>> textures;
    uint32_t multisampleTexture = 0;
    uint32_t plainTexture = 0;
    uint32_t depthFormat = 0;
    std::shared_ptr<Texture> depthTexture;
    glm::uvec2 size{0, 0};
    std::string name;
    friend class Framebuffer;
  };

  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  static FramebufferBuilder create();
  // Binds the framebuffer object and re-attaches the attachments when they changed.
  void bind();
  const std::string& getName() const { return name; }

  // Read by the render pass.
  glm::uvec2 size{0, 0};

 private:
  explicit Framebuffer(const std::string& name);
  // Logs "Invalid framebuffer: ..." when the bound framebuffer is not complete.
  static void checkStatus();

  uint32_t frameBufferObjectId = 0;
  bool dirty = true;
  std::vector<std::shared_ptr<Texture>> textures;
  uint32_t multisampleTexture = 0;
  uint32_t plainTexture = 0;
  std::shared_ptr<Texture> depthTexture;
  uint32_t renderbuffer = 0;
  uint32_t colorRenderbuffer = 0;
  std::string name;
  friend class RenderPass;
};

}  // namespace sre
