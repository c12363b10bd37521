/*
 * Creates the OpenGL context for a window, records its capabilities and sets the state that render
 * passes rely on. The constructor goes from context to GLEW, default state, the shared uniform
 * buffer and then ImGui; the destructor releases these while the context still exists. If no
 * context can be made, the constructor stores a message and stops, and the destructor then has
 * nothing to release. During a frame the passes count into renderStats, which swapWindow() saves
 * and resets.
 */
#include "sre/Renderer.hpp"

#include <functional>
#include <vector>

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "ImGuiPlatform.hpp"
#include "ShaderSource.hpp"
#include "sre/Log.hpp"

namespace sre {

Renderer* Renderer::instance = nullptr;

namespace {

// Process-wide capabilities of the context; written by the Renderer's constructor only.
GraphicsInfo graphicsInfoRecord;

// Two 64-byte matrices and three 16-byte vectors, followed by two vec4 for each light.
// GlobalUniforms in RenderPass.cpp writes the same layout, so the two must change together.
constexpr int kGlobalUniformBytes = 176;
constexpr int kBytesPerLight = 32;

}  // namespace

namespace detail {
std::vector<std::function<void()>>& rendererShutdownHooks() {
  // A local static is built on first call, so hooks can be registered even during static
  // initialization. Running the hooks does not empty the list.
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace detail

Renderer::Renderer(SDL_Window* sdlWindow, bool vsyncWanted, int maxLights)
    : maxSceneLights(maxLights), window(sdlWindow), vsync(vsyncWanted) {
  globalUniformBufferSize = kGlobalUniformBytes + kBytesPerLight * maxSceneLights;
  if (instance != nullptr) {
    LOG_ERROR("Multiple versions of Renderer initialized. Only a single instance is supported.");
  }
  instance = this;

  glcontext = SDL_GL_CreateContext(window);
  if (glcontext == nullptr) {
    int major = 0, minor = 0;
    // Tells an OpenGL that is too old from none at all, so that the stored message can name the
    // version found.
    if (probeOpenGlVersion(major, minor)) {
      missingContext = "OpenGL 3.3 required but only OpenGL " + std::to_string(major) + "." +
                       std::to_string(minor) + " supported by your system";
    } else {
      missingContext = kNoOpenGl;
    }
    // The failed object must not stay reachable through the global pointer.
    if (instance == this) instance = nullptr;
    return;
  }

  GraphicsInfo& info = graphicsInfoRecord;
  info.glVersionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Stays true only if SDL accepted the swap interval, so the field tells what is in effect and
  // not what was asked for.
  if (vsync) vsync = SDL_GL_SetSwapInterval(1) == 0;

  info.framebufferSrgb = true;
  info.textureSamplerSrgb = true;
  info.openGlEs = false;
  // From here on shader output is taken as linear and encoded on writing to sRGB targets. This
  // call and the queries around it belong to OpenGL 1.x and work before glewInit().
  glEnable(GL_FRAMEBUFFER_SRGB);
  glGetIntegerv(GL_MAJOR_VERSION, &info.glVersionMajor);
  glGetIntegerv(GL_MINOR_VERSION, &info.glVersionMinor);

  // Makes GLEW load entry points that a core profile does not list as extensions in the old way.
  glewExperimental = GL_TRUE;
  const GLenum err = glewInit();
  // A context made through EGL (SDL's fallback when the display offers no GLX) has no GLX display;
  // the OpenGL functions themselves are loaded all the same.
  if (err != GLEW_OK && err != GLEW_ERROR_NO_GLX_DISPLAY) {
    LOG_FATAL("Error initializing OpenGL using GLEW: %s",
              reinterpret_cast<const char*>(glewGetErrorString(err)));
  }
  // GLEW may leave an error from a core-profile query behind; it is not ours to report.
  while (glGetError() != GL_NO_ERROR) {
  }

  info.glVendorText = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  LOG_INFO("OpenGL version %s (%i.%i)", info.glVersionText.c_str(), info.glVersionMajor,
           info.glVersionMinor);
  SDL_version linked;
  SDL_GetVersion(&linked);
  LOG_INFO("SDL version %u.%u.%u", linked.major, linked.minor, linked.patch);
  LOG_INFO("sre version %i.%i.%i", sre_version_major, sre_version_minor, sre_version_point);

  glEnable(GL_DEPTH_TEST);
  // Makes point sprite coordinates grow upwards from the lower left, as texture coordinates do.
  glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
  glEnable(GL_PROGRAM_POINT_SIZE);
  // From 3.2 on the core profile always treats points as sprites and no longer knows this switch.
  if (info.glVersionMajor == 3 && info.glVersionMinor <= 1) glEnable(0x8861);  // GL_POINT_SPRITE
  if (info.glVersionMajor > 3 || (info.glVersionMajor == 3 && info.glVersionMinor >= 2)) {
    // Filters across the edges of cube map faces, which hides seams in skyboxes. The switch became
    // core in 3.2.
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
  }
  info.fboDepthAttachment = true;

  if (info.glVersionMajor > 2) {
    glGenBuffers(1, &globalUniformBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, globalUniformBuffer);
    // Only reserves the space; each pass fills it when it finishes.
    glBufferData(GL_UNIFORM_BUFFER, globalUniformBufferSize, nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
  } else {
    // Zero tells RenderPass to set these values as plain uniforms in each shader.
    globalUniformBuffer = 0;
  }

  IMGUI_CHECKVERSION();
  // The ImGui context must exist before its settings are touched and before either backend starts.
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
  detail::imguiPlatformInit(window);
  ImGui_ImplOpenGL3_Init();

  lastFrameStats = renderStats;
}

Renderer::~Renderer() {
  if (glcontext == nullptr) return;  // never usable: nothing was made
  // Process-wide resources (default textures, built-in shaders) go while their context exists.
  for (auto& hook : detail::rendererShutdownHooks()) hook();
  ImGui_ImplOpenGL3_Shutdown();
  detail::imguiPlatformShutdown();
  ImGui::DestroyContext();
  if (globalUniformBuffer != 0) glDeleteBuffers(1, &globalUniformBuffer);
  SDL_GL_DeleteContext(glcontext);
  // Leaves the pointer alone if another Renderer has taken it over.
  if (instance == this) instance = nullptr;
}

// In screen coordinates, which can differ from pixels: on a display scaled by 2, a window of 800 x
// 600 has 1600 x 1200 pixels.
glm::ivec2 Renderer::getWindowSize() const {
  glm::ivec2 s;
  SDL_GetWindowSize(window, &s.x, &s.y);
  return s;
}

glm::ivec2 Renderer::getWindowSizeInPixels() const {
  glm::ivec2 s;
  SDL_GetWindowSizeInPixels(window, &s.x, &s.y);
  return s;
}

glm::ivec2 Renderer::getDrawableSize() const {
  glm::ivec2 s;
  SDL_GL_GetDrawableSize(window, &s.x, &s.y);
  return s;
}

void Renderer::swapWindow() {
  // Saved before the reset, so the finished frame's numbers can be read throughout the next one.
  lastFrameStats = renderStats;
  renderStats.frame++;
  renderStats.meshBytesAllocated = 0;
  renderStats.meshBytesDeallocated = 0;
  renderStats.textureBytesAllocated = 0;
  renderStats.textureBytesDeallocated = 0;
  renderStats.drawCalls = 0;
  renderStats.stateChangesShader = 0;
  renderStats.stateChangesMaterial = 0;
  renderStats.stateChangesMesh = 0;
  SDL_GL_SwapWindow(window);
}

// Holds default values until a Renderer has been constructed.
const GraphicsInfo& Renderer::graphicsInfo() { return graphicsInfoRecord; }

void Renderer::checkGLError(const char* label) {
  // OpenGL can hold several error flags and each call returns and clears one, so the loop runs
  // until none is left. It needs a current context to come to an end.
  for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
    if (label != nullptr) std::fprintf(stderr, "%s\n", label);
    switch (err) {
      case GL_INVALID_ENUM: std::fputs("GL_INVALID_ENUM\n", stderr); break;
      case GL_INVALID_VALUE: std::fputs("GL_INVALID_VALUE\n", stderr); break;
      case GL_INVALID_OPERATION: std::fputs("GL_INVALID_OPERATION\n", stderr); break;
      case GL_OUT_OF_MEMORY: std::fputs("GL_OUT_OF_MEMORY\n", stderr); break;
      case GL_INVALID_FRAMEBUFFER_OPERATION: std::fputs("GL_INVALID_FRAMEBUFFER_OPERATION\n", stderr); break;
      default: break;
    }
  }
}

// Tries versions from newest to oldest and reports what the first working context says about
// itself, which may differ from the version asked for. The SDL attributes stay as last set.
bool Renderer::probeOpenGlVersion(int& major, int& minor) {
  static const int versions[][2] = {{4, 6}, {4, 5}, {4, 4}, {4, 3}, {4, 2}, {4, 1}, {4, 0},
                                    {3, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 1}, {2, 0}, {1, 5},
                                    {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}};
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_InitSubSystem(SDL_INIT_VIDEO);
  for (const auto& v : versions) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v[0]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v[1]);
    // Profiles exist from OpenGL 3.2 on; older versions are requested as compatibility.
    const bool core = v[0] > 3 || (v[0] == 3 && v[1] >= 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        core ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    // A new hidden window for each try, because the attributes must be set before the window is
    // created.
    SDL_Window* w = SDL_CreateWindow("OpenGL Version", 0, 0, 256, 256, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (w == nullptr) continue;
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (c != nullptr) {
      // The numeric version queries exist only from 3.0 on, so older contexts have their text
      // parsed: "2.1.0" gives 2 and 1.
      if (v[0] < 3) {
        const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        major = minor = 0;
        if (text != nullptr) std::sscanf(text, "%d.%d", &major, &minor);
      } else {
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
      }
      SDL_GL_DeleteContext(c);
      SDL_DestroyWindow(w);
      return true;
    }
    SDL_DestroyWindow(w);
  }
  // No version worked; major and minor keep the caller's values.
  return false;
}

}  // namespace sre
