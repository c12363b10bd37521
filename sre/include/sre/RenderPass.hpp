// One sequence of drawing into the window or a framebuffer: draws are queued and all GPU work
// (bind, viewport, clear, global uniforms, the queue in order, the widget frame) happens in finish.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "sre/Camera.hpp"
#include "sre/Color.hpp"
#include "sre/Mesh.hpp"

namespace sre {

class Framebuffer;
class Material;
class Shader;
class Texture;
class WorldLights;
struct RenderStats;

// A skybox is a material and a mesh; a sprite batch pairs materials with meshes.
struct Skybox {
  std::shared_ptr<Material> material;
  std::shared_ptr<Mesh> mesh;
};
struct SpriteBatch {
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::shared_ptr<Mesh>> spriteMeshes;
};

class RenderPass {
 public:
  class RenderPassBuilder {
   public:
    RenderPassBuilder& withName(const std::string& name);
    RenderPassBuilder& withCamera(const Camera& camera);
    // The colour is given sRGB-encoded; it is stored linear when the framebuffer is sRGB.
    RenderPassBuilder& withClearColor(bool enabled = true, Color color = Color(0, 0, 0, 1));
    RenderPassBuilder& withClearDepth(bool enabled = true, float value = 1);
    RenderPassBuilder& withClearStencil(bool enabled = false, int value = 0);
    RenderPassBuilder& withFramebuffer(std::shared_ptr<Framebuffer> framebuffer);
    RenderPassBuilder& withGUI(bool enabled);
    // Drawn into the target after the clear, before the queued meshes and the widgets (an image
    // kept from earlier frames, say).
    RenderPassBuilder& withBackdrop(std::function<void()> backdrop);
    RenderPassBuilder& withSkybox(std::shared_ptr<Skybox> skybox);
    RenderPassBuilder& withWorldLights(WorldLights* worldLights);
    RenderPass build();

   private:
    RenderPassBuilder() = default;
    std::string name;
    std::shared_ptr<Framebuffer> framebuffer;
    WorldLights* worldLights = nullptr;
    Camera camera;
    RenderStats* renderStats = nullptr;
    bool clearColor = true;
    Color clearColorValue{0, 0, 0, 1};
    bool clearDepth = true;
    float clearDepthValue = 1.0f;
    bool clearStencil = false;
    int clearStencilValue = 0;
    std::shared_ptr<Skybox> skybox;
    bool gui = true;
    std::function<void()> backdrop;
    friend class RenderPass;
  };

  struct RenderQueueObj {
    std::shared_ptr<Mesh> mesh;
    glm::mat4 modelTransform{1.0f};
    std::shared_ptr<Material> material;
    int32_t subMesh = 0;
  };

  // Debugging hook: finished passes of the frame whose number is frameid are kept here.
  struct FrameInspector {
    int frameid = -1;
    std::vector<std::shared_ptr<RenderPass>> renderPasses;
  };
  static FrameInspector frameInspector;

  static RenderPassBuilder create();

  RenderPass(RenderPass&& other) noexcept;
  RenderPass& operator=(RenderPass&& other) noexcept;
  RenderPass& operator=(const RenderPass&) = delete;
  // Finishes an open pass.
  virtual ~RenderPass();

  void draw(std::shared_ptr<Mesh>& mesh, glm::mat4 modelTransform, std::shared_ptr<Material>& material);
  // Material k draws index set k (or the whole mesh when it has no index sets).
  void draw(std::shared_ptr<Mesh>& mesh, glm::mat4 modelTransform, std::vector<std::shared_ptr<Material>> materials);
  void draw(std::shared_ptr<SpriteBatch>& spriteBatch, glm::mat4 modelTransform = glm::mat4(1));
  void draw(std::shared_ptr<SpriteBatch>&& spriteBatch, glm::mat4 modelTransform = glm::mat4(1));
  void drawLines(const std::vector<glm::vec3>& vertices, Color color = Color(1, 1, 1, 1),
                 MeshTopology meshTopology = MeshTopology::Lines);
  void blit(std::shared_ptr<Material> material, glm::mat4 transformation = glm::mat4(1));
  void blit(std::shared_ptr<Texture> texture, glm::mat4 transformation = glm::mat4(1));

  void finish();
  bool isFinished() const { return mIsFinished; }
  static void finishGPUCommandBuffer();

  // Target size: the framebuffer's, or the window's drawable size.
  glm::vec2 frameSize() const;
  // Bottom row first, as stored (no colour conversion); the pass must be finished.
  std::vector<Color> readPixels(unsigned int x, unsigned int y, unsigned int width = 1, unsigned int height = 1,
                                bool readFromScreen = false);
  std::vector<glm::u8vec4> readRawPixels(unsigned int x, unsigned int y, unsigned int width = 1,
                                         unsigned int height = 1, bool readFromScreen = false);

 private:
  explicit RenderPass(RenderPassBuilder& builder);
  RenderPass(const RenderPass&) = default;  // the frame inspector's copies only
  void queue(RenderQueueObj obj);
  void drawInstance(RenderQueueObj& rqObj);
  void setupShader(const glm::mat4& modelTransform, Shader* shader);
  void setupGlobalShaderUniforms();
  void setupShaderRenderPass(Shader* shader);
  void uploadGlobalUniforms();
  void bindTarget(bool readFromScreen);

  bool mIsFinished = false;
  std::vector<RenderQueueObj> renderQueue;
  RenderPassBuilder builder;
  Shader* lastBoundShader = nullptr;
  Material* lastBoundMaterial = nullptr;
  int64_t lastBoundMeshId = -1;
  glm::mat4 projection{1.0f};
  glm::uvec2 viewportOffset{0, 0};
  glm::uvec2 viewportSize{0, 0};
};

}  // namespace sre
