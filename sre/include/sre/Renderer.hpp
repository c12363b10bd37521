// The OpenGL context of the one window, render statistics and graphics information.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

namespace sre {

class Mesh;
class Shader;
class Texture;
class Framebuffer;

struct RenderStats {
  int32_t frame = 0;
  int32_t meshCount = 0;
  int32_t meshBytes = 0;
  int32_t meshBytesAllocated = 0;    // per frame
  int32_t meshBytesDeallocated = 0;  // per frame
  int32_t textureCount = 0;
  int32_t textureBytes = 0;
  int32_t textureBytesAllocated = 0;    // per frame
  int32_t textureBytesDeallocated = 0;  // per frame
  int32_t shaderCount = 0;
  int32_t drawCalls = 0;             // per frame
  int32_t stateChangesShader = 0;    // per frame
  int32_t stateChangesMaterial = 0;  // per frame
  int32_t stateChangesMesh = 0;      // per frame
};

// What the context supports; written only by the Renderer's constructor.
struct GraphicsInfo {
  bool framebufferSrgb = false;
  bool textureSamplerSrgb = false;
  bool fboDepthAttachment = false;
  int glVersionMajor = 0;
  int glVersionMinor = 0;
  bool openGlEs = false;
  std::string glVersionText;
  std::string glVendorText;
};

// The line shown when no OpenGL context of any version can be made.
inline constexpr const char* kNoOpenGl = "OpenGL 3.3 required but OpenGL not supported by your system";

class Renderer {
 public:
  // Without an OpenGL 3.3 context the renderer is left unusable: hasContext() is false and
  // contextError() says why (the line the program shows); SDLRenderer's build() then drops it.
  Renderer(SDL_Window* window, bool vsync, int maxSceneLights);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  static constexpr int sre_version_major = 1;
  static constexpr int sre_version_minor = 1;
  static constexpr int sre_version_point = 4;

  // The one renderer; set by the constructor, cleared by the destructor.
  static Renderer* instance;

  bool hasContext() const { return glcontext != nullptr; }
  const std::string& contextError() const { return missingContext; }

  const RenderStats& getRenderStats() const { return lastFrameStats; }
  int getMaxSceneLights() const { return maxSceneLights; }
  bool usesVSync() const { return vsync; }
  glm::ivec2 getWindowSize() const;
  glm::ivec2 getWindowSizeInPixels() const;
  glm::ivec2 getDrawableSize() const;

  // End of frame: the statistics of this frame become the last frame's; the window is swapped.
  void swapWindow();

  static const GraphicsInfo& graphicsInfo();
  // Writes the label (when given) and the names of pending OpenGL errors to stderr.
  static void checkGLError(const char* label = nullptr);

  // Best OpenGL version a context can be made for; false when none.
  static bool probeOpenGlVersion(int& major, int& minor);

  // Kept by the resources and the render pass.
  RenderStats renderStats;
  std::vector<Framebuffer*> framebuffers;
  std::vector<Mesh*> meshes;
  std::vector<Shader*> shaders;
  std::vector<Texture*> textures;
  unsigned int globalUniformBuffer = 0;
  int globalUniformBufferSize = 0;

 private:
  int maxSceneLights;
  SDL_Window* window;
  SDL_GLContext glcontext = nullptr;
  std::string missingContext;
  bool vsync;
  RenderStats lastFrameStats;
};

}  // namespace sre
