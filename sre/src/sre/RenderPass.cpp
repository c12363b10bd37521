// Render pass: builder, queue, finish (target, viewport, clear, global uniforms, draws, widgets),
// and reading pixels back.
#include "sre/RenderPass.hpp"

#include <GL/glew.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <set>

#include <glm/gtc/color_space.hpp>

#include "ImGuiPlatform.hpp"
#include "ShaderSource.hpp"
#include "sre/Framebuffer.hpp"
#include "sre/Light.hpp"
#include "sre/Log.hpp"
#include "sre/Material.hpp"
#include "sre/Renderer.hpp"
#include "sre/Shader.hpp"
#include "sre/Texture.hpp"

namespace sre {

namespace {

// The std140 block "g_global_uniforms": view, projection, viewport, camera position, ambient light,
// then the colour/range and the position/type arrays of maxSceneLights entries each.
struct GlobalUniforms {
  // Empty until size() has run; setupGlobalShaderUniforms() uses that to see whether the layout
  // has been set up.
  std::vector<uint8_t> buffer;
  int lights = 0;
  void size(int maxSceneLights) {
    lights = maxSceneLights;
    // The fixed part takes 176 bytes and each light two vec4, 32 bytes. With 4 lights the buffer
    // has 304 bytes, colours start at 176 and positions at 240.
    buffer.assign(static_cast<size_t>(176 + 32 * maxSceneLights), 0);
  }
  // There is no range check: offset + bytes must stay inside the buffer, so size() has to come
  // first.
  void put(size_t offset, const void* data, size_t bytes) { std::memcpy(buffer.data() + offset, data, bytes); }
  size_t colorRangeOffset() const { return 176; }
  size_t posTypeOffset() const { return 176 + 16 * static_cast<size_t>(lights); }
};

// One staging copy serves all passes. Each upload rewrites its contents, so nothing may depend on
// values left by an earlier pass.
GlobalUniforms globalUniforms;

// The caller hands in its own function name and line so that the report points there. The queueing
// methods return right after calling this, leaving the queue as it was.
void failAssertion(const char* expression, const char* function, int line) {
  std::fprintf(stderr, "assertion `%s' failed", expression);
  logAssert(function, __FILE__, line);
}

// The w component tells the kinds apart: 0 marks a direction, 1 a position and 2 an empty slot. A
// light that is neither NoLight nor Point is handled as directional, and its direction must not
// have zero length.
glm::vec4 lightPosType(const Light* light) {
  if (light == nullptr || light->lightType == LightType::NoLight) return {0, 0, 0, 2};
  if (light->lightType == LightType::Point) return {light->position, 1};
  return {glm::normalize(light->direction), 0};
}

}  // namespace

// finish() adds a copy of each pass that ends during the frame whose number equals frameid.
RenderPass::FrameInspector RenderPass::frameInspector;

// [SECTION] Builder

using RenderPassBuilder = RenderPass::RenderPassBuilder;

RenderPassBuilder RenderPass::create() {
  RenderPassBuilder b;
  // The pass counts directly into the renderer's live statistics. Without a renderer the pointer
  // keeps its default, and the drawing code tests it before counting.
  if (Renderer::instance != nullptr) b.renderStats = &Renderer::instance->renderStats;
  return b;
}

RenderPassBuilder& RenderPassBuilder::withName(const std::string& n) {
  name = n;
  return *this;
}
RenderPassBuilder& RenderPassBuilder::withCamera(const Camera& c) {
  camera = c;
  return *this;
}
RenderPassBuilder& RenderPassBuilder::withClearColor(bool enabled, Color color) {
  clearColor = enabled;
  // The framebuffer encodes written values as sRGB, so the clear colour is first made linear: 0.5
  // becomes about 0.21 and is shown as 0.5 again. Alpha is not converted. The capability is read
  // at this call, so the Renderer has to exist before it.
  if (Renderer::graphicsInfo().framebufferSrgb) {
    glm::vec3 linear = glm::convertSRGBToLinear(glm::vec3(color.r, color.g, color.b));
    color = Color(linear.r, linear.g, linear.b, color.a);
  }
  clearColorValue = color;
  return *this;
}
RenderPassBuilder& RenderPassBuilder::withClearDepth(bool enabled, float value) {
  clearDepth = enabled;
  clearDepthValue = value;
  return *this;
}
RenderPassBuilder& RenderPassBuilder::withClearStencil(bool enabled, int value) {
  clearStencil = enabled;
  clearStencilValue = value;
  return *this;
}
RenderPassBuilder& RenderPassBuilder::withFramebuffer(std::shared_ptr<Framebuffer> f) {
  framebuffer = std::move(f);
  return *this;
}
RenderPassBuilder& RenderPassBuilder::withGUI(bool enabled) {
  gui = enabled;
  return *this;
}
RenderPassBuilder& RenderPassBuilder::withBackdrop(std::function<void()> b) {
  backdrop = std::move(b);
  return *this;
}
RenderPassBuilder& RenderPassBuilder::withSkybox(std::shared_ptr<Skybox> s) {
  skybox = std::move(s);
  // The skybox replaces the colour clear. Order matters: a later withClearColor(true) switches the
  // clear on again.
  clearColor = false;
  return *this;
}
RenderPassBuilder& RenderPassBuilder::withWorldLights(WorldLights* w) {
  worldLights = w;
  return *this;
}

RenderPass RenderPassBuilder::build() { return RenderPass(*this); }

// [SECTION] Lifecycle

RenderPass::RenderPass(RenderPassBuilder& b) : builder(b) {
  // The GUI frame opens as soon as the pass is built, so widgets can be issued between build() and
  // finish(), which closes the frame.
  if (builder.gui) detail::imguiBeginFrame();
  // This placeholder reserves slot 0 so that the skybox is drawn before everything queued later.
  // finish() fills it in, because its matrix depends on the viewport size worked out there.
  if (builder.skybox) renderQueue.push_back(RenderQueueObj{nullptr, glm::mat4(0.0f), nullptr, 0});
}

// The finished flag is taken over before o is marked, so at most one of the two objects still
// draws.
RenderPass::RenderPass(RenderPass&& o) noexcept
    : mIsFinished(o.mIsFinished), renderQueue(std::move(o.renderQueue)), builder(std::move(o.builder)),
      projection(o.projection), viewportOffset(o.viewportOffset), viewportSize(o.viewportSize) {
  o.mIsFinished = true;  // the moved-from pass has nothing left to draw
}

RenderPass& RenderPass::operator=(RenderPass&& o) noexcept {
  if (this == &o) return *this;
  // Work still queued in this pass is drawn before the queue is replaced; otherwise it would be
  // lost.
  if (!mIsFinished) finish();
  mIsFinished = o.mIsFinished;
  renderQueue = std::move(o.renderQueue);
  builder = std::move(o.builder);
  // The remembered bindings belong to the old queue. Clearing them makes the first draw of the new
  // one bind its shader, material and mesh again.
  lastBoundShader = nullptr;
  lastBoundMaterial = nullptr;
  lastBoundMeshId = -1;
  projection = o.projection;
  viewportOffset = o.viewportOffset;
  viewportSize = o.viewportSize;
  o.mIsFinished = true;
  return *this;
}

// Letting a pass go out of scope draws it, so the OpenGL context must still be alive at that
// point.
RenderPass::~RenderPass() {
  if (!mIsFinished) finish();
}

// [SECTION] Queueing

void RenderPass::queue(RenderQueueObj obj) {
  // An object added now would not be drawn, since finish() does nothing on a second call.
  if (mIsFinished) {
    failAssertion("!mIsFinished && \"RenderPass is finished. Can no longer be modified.\"", __func__, __LINE__);
    return;
  }
  renderQueue.push_back(std::move(obj));
}

// Queues index set 0 only; a mesh with several sets needs the overload that takes a list of
// materials. Nulls are not examined here but when the pass finishes.
void RenderPass::draw(std::shared_ptr<Mesh>& mesh, glm::mat4 modelTransform, std::shared_ptr<Material>& material) {
  queue(RenderQueueObj{mesh, modelTransform, material, 0});
}

void RenderPass::draw(std::shared_ptr<Mesh>& mesh, glm::mat4 modelTransform,
                      std::vector<std::shared_ptr<Material>> materials) {
  // Tested here as well as in queue(), so that a finished pass gives one report instead of one for
  // each material.
  if (mIsFinished) {
    failAssertion("!mIsFinished && \"RenderPass is finished. Can no longer be modified.\"", __func__, __LINE__);
    return;
  }
  // An indexed mesh needs exactly one material for each index set: three sets, three materials. A
  // mesh without indices takes a list of any length and is drawn whole once per material.
  if (!(mesh->indices.empty() || mesh->indices.size() == materials.size())) {
    failAssertion("meshPtr->indices.size() == 0 || meshPtr->indices.size() == materials.size()", __func__, __LINE__);
    return;
  }
  for (size_t k = 0; k < materials.size(); ++k)
    queue(RenderQueueObj{mesh, modelTransform, materials[k], static_cast<int32_t>(k)});
}

void RenderPass::draw(std::shared_ptr<SpriteBatch>& spriteBatch, glm::mat4 modelTransform) {
  if (mIsFinished) {
    failAssertion("!mIsFinished && \"RenderPass is finished. Can no longer be modified.\"", __func__, __LINE__);
    return;
  }
  if (!spriteBatch) return;
  // Mesh i goes with material i, and the shorter list sets the number of draws. The batch order
  // becomes the draw order.
  for (size_t i = 0; i < spriteBatch->materials.size() && i < spriteBatch->spriteMeshes.size(); ++i)
    queue(RenderQueueObj{spriteBatch->spriteMeshes[i], modelTransform, spriteBatch->materials[i], 0});
}

void RenderPass::draw(std::shared_ptr<SpriteBatch>&& spriteBatch, glm::mat4 modelTransform) {
  // Takes the batch out of the caller's pointer. It may be released on return, because the queue
  // holds its own references to the meshes and materials.
  std::shared_ptr<SpriteBatch> batch = std::move(spriteBatch);
  draw(batch, modelTransform);
}

void RenderPass::drawLines(const std::vector<glm::vec3>& vertices, Color color, MeshTopology meshTopology) {
  if (mIsFinished) {
    failAssertion("!mIsFinished && \"RenderPass is finished. Can no longer be modified.\"", __func__, __LINE__);
    return;
  }
  // Each call builds a new material and mesh, so it is cheaper to pass many lines at once than one
  // at a time. The identity transform means that the vertices are already in world space.
  std::shared_ptr<Material> material = Shader::getUnlit()->createMaterial();
  std::shared_ptr<Mesh> mesh = Mesh::create().withPositions(vertices).withMeshTopology(meshTopology).build();
  material->setColor(color);
  queue(RenderQueueObj{mesh, glm::mat4(1.0f), material, 0});
}

void RenderPass::blit(std::shared_ptr<Material> material, glm::mat4 transformation) {
  static detail::RendererCache<Mesh> cache;
  std::shared_ptr<Mesh>& quad = cache.get();
  // The quad is built on first use and then shared by later blits. Its corners at -1 and 1 match
  // the full extent of normalized device coordinates.
  if (!quad) {
    quad = Mesh::create().withQuad(1).build();
    quad->setBoundsMinMax({glm::vec3(-FLT_MAX), glm::vec3(FLT_MAX)});
  }
  queue(RenderQueueObj{quad, transformation, std::move(material), 0});
}

void RenderPass::blit(std::shared_ptr<Texture> texture, glm::mat4 transformation) {
  std::shared_ptr<Material> material = Shader::getBlit()->createMaterial();
  material->setTexture(std::move(texture));
  blit(material, transformation);
}

// [SECTION] Finish

void RenderPass::bindTarget(bool readFromScreen) {
  // Framebuffer 0 is the window. readFromScreen selects it even when the pass has a framebuffer of
  // its own.
  if (!readFromScreen && builder.framebuffer)
    builder.framebuffer->bind();
  else
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Both results are in pixels, as glViewport and glScissor expect. The window size in screen units
// can be smaller on high-density displays.
glm::vec2 RenderPass::frameSize() const {
  if (builder.framebuffer) return glm::vec2(builder.framebuffer->size);
  return glm::vec2(Renderer::instance->getDrawableSize());
}

void RenderPass::finish() {
  // Lets an explicit finish() be followed by the destructor without drawing twice.
  if (mIsFinished) return;
  bindTarget(false);
  glm::vec2 target = frameSize();
  // The camera's viewport is a fraction of the target. On 800 x 600, offset (0.5, 0) and size
  // (0.5, 1) give offset (400, 0) and size (400, 600); fractions of a pixel are cut off.
  viewportOffset = glm::uvec2(target * builder.camera.viewportOffset);
  viewportSize = glm::uvec2(target * builder.camera.viewportSize);
  // glClear ignores the viewport but obeys the scissor box. Without it, one camera of a split
  // screen would wipe out the others.
  glEnable(GL_SCISSOR_TEST);
  auto ox = static_cast<GLint>(viewportOffset.x), oy = static_cast<GLint>(viewportOffset.y);
  auto sx = static_cast<GLsizei>(viewportSize.x), sy = static_cast<GLsizei>(viewportSize.y);
  glScissor(ox, oy, sx, sy);
  glViewport(ox, oy, sx, sy);

  GLbitfield bits = 0;
  if (builder.clearColor) {
    const Color& c = builder.clearColorValue;
    glClearColor(c.r, c.g, c.b, c.a);
    // Clears obey the write masks. An earlier draw may have left colour writes off, and the clear
    // would then do nothing; the depth and stencil masks below are set for the same reason.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (builder.clearDepth) {
    glClearDepthf(builder.clearDepthValue);
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (builder.clearStencil) {
    glClearStencil(builder.clearStencilValue);
    glStencilMask(0xFFFF);
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  if (bits != 0) glClear(bits);
  // The backdrop runs with target and viewport set and the clear done, so what it draws lies
  // beneath the queue.
  if (builder.backdrop) builder.backdrop();

  projection = builder.camera.getProjectionTransform(viewportSize);
  // The slot reserved by the constructor gets the real skybox. Its model transform carries the
  // camera's infinite projection matrix instead of a placement in the world.
  if (builder.skybox && !renderQueue.empty())
    renderQueue[0] = RenderQueueObj{builder.skybox->mesh, builder.camera.getInfiniteProjectionTransform(viewportSize),
                                    builder.skybox->material, 0};
  // Must follow the viewport and projection assignments, since both are among the values sent.
  setupGlobalShaderUniforms();
  // Objects are drawn in the order they were queued, without sorting. Callers who need blending
  // back to front must queue that way.
  for (RenderQueueObj& obj : renderQueue) drawInstance(obj);
  if (builder.gui) detail::imguiEndFrame();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (builder.framebuffer) {
    for (const auto& texture : builder.framebuffer->textures) {
      // glGenerateMipmap rebuilds the smaller levels from the base level; otherwise they would
      // still show what was there before this pass.
      if (!texture->isMipmapped()) continue;
      glBindTexture(texture->target, texture->textureId);
      glGenerateMipmap(texture->target);
      glBindTexture(texture->target, 0);
    }
  }
  // Set before the copy below is made, so that the inspector's copy counts as finished and draws
  // nothing when it is destroyed.
  mIsFinished = true;
  if (Renderer::instance != nullptr && Renderer::instance->getRenderStats().frame == frameInspector.frameid)
    frameInspector.renderPasses.push_back(std::shared_ptr<RenderPass>(new RenderPass(*this)));
}

// Blocks until the GPU has carried out all commands issued so far, whereas finish() only issues
// them.
void RenderPass::finishGPUCommandBuffer() { glFinish(); }

void RenderPass::drawInstance(RenderQueueObj& rqObj) {
  if (rqObj.mesh == nullptr) {
    failAssertion("mesh != nullptr", __func__, __LINE__);
    return;
  }
  if (!rqObj.material) {
    // A mesh built without a material has nothing to be drawn with.
    LOG_ERROR("Mesh '%s' has no material and is not drawn.", rqObj.mesh->getName().c_str());
    return;
  }
  Shader* shader = rqObj.material->getShader().get();
  if (builder.renderStats != nullptr) builder.renderStats->drawCalls++;
  // The shader comes before the material and the mesh: material uniforms go to the program in use,
  // and mesh->bind() is given this shader.
  setupShader(rqObj.modelTransform, shader);
  if (rqObj.material.get() != lastBoundMaterial) {
    if (builder.renderStats != nullptr) builder.renderStats->stateChangesMaterial++;
    lastBoundMaterial = rqObj.material.get();
    // A new material can bring another shader, and the mesh is bound for a particular shader, so
    // it has to be bound again. One mesh drawn with two materials in turn therefore counts two
    // mesh changes.
    lastBoundMeshId = -1;
    rqObj.material->bind();
  }
  Mesh* mesh = rqObj.mesh.get();
  if (mesh->meshId != lastBoundMeshId) {
    if (builder.renderStats != nullptr) builder.renderStats->stateChangesMesh++;
    lastBoundMeshId = mesh->meshId;
    mesh->bind(shader);
  }
  if (mesh->indices.empty()) {
    glDrawArrays(static_cast<GLenum>(mesh->topologies[0]), 0, mesh->vertexCount);
  } else {
    // The queued subMesh picks both the index range and the topology. The offset is in bytes into
    // the bound index buffer; glDrawElements takes it in the form of a pointer.
    const detail::IndexRange& range = mesh->indexRanges.at(static_cast<size_t>(rqObj.subMesh));
    glDrawElements(static_cast<GLenum>(mesh->topologies[static_cast<size_t>(rqObj.subMesh)]), range.count,
                   range.type, reinterpret_cast<const void*>(static_cast<uintptr_t>(range.offset)));
  }
}

void RenderPass::setupShader(const glm::mat4& modelTransform, Shader* shader) {
  if (shader != lastBoundShader) {
    if (builder.renderStats != nullptr) builder.renderStats->stateChangesShader++;
    lastBoundShader = shader;
    shader->bind();
  }
  const auto& loc = shader->globalUniformLocations;
  // The transform is sent for each object even when the shader stays the same. A location of -1
  // means the shader has no such uniform, which also saves the matrix inversions below.
  if (loc[0] != -1) glUniformMatrix4fv(loc[0], 1, GL_FALSE, &modelTransform[0][0]);
  if (loc[4] != -1) {
    // The inverse transpose keeps normals at right angles to surfaces under uneven scaling: a
    // model scale of (2, 1, 1) turns into (0.5, 1, 1) for normals. The model matrix must be
    // invertible.
    glm::mat3 modelViewIT =
        glm::transpose(glm::inverse(glm::mat3(builder.camera.getViewTransform()) * glm::mat3(modelTransform)));
    glUniformMatrix3fv(loc[4], 1, GL_FALSE, &modelViewIT[0][0]);
  }
  if (loc[3] != -1) {
    glm::mat3 modelIT = glm::transpose(glm::inverse(glm::mat3(modelTransform)));
    glUniformMatrix3fv(loc[3], 1, GL_FALSE, &modelIT[0][0]);
  }
}

void RenderPass::setupGlobalShaderUniforms() {
  Renderer* r = Renderer::instance;
  // Sized at first use because the number of lights comes from the renderer.
  if (globalUniforms.buffer.empty()) globalUniforms.size(r->getMaxSceneLights());
  // With a uniform buffer, one upload serves all shaders of the pass. Without one, the values are
  // set separately in each program below.
  if (r->globalUniformBuffer != 0) {
    uploadGlobalUniforms();
    return;
  }
  // A set, so a shader used by many objects is set up just once.
  std::set<Shader*> shaders;
  for (const RenderQueueObj& obj : renderQueue) {
    if (!obj.material.get()) failAssertion("rqObj.material.get()", __func__, __LINE__);
    if (!obj.material->getShader().get()) failAssertion("rqObj.material->getShader().get()", __func__, __LINE__);
    if (!obj.mesh.get()) failAssertion("rqObj.mesh.get()", __func__, __LINE__);
    shaders.insert(obj.material->getShader().get());
  }
  for (Shader* shader : shaders) {
    // glUniform calls write to the program in use, so it has to be made current before
    // setupShaderRenderPass().
    glUseProgram(shader->shaderProgramId);
    setupShaderRenderPass(shader);
  }
}

void RenderPass::uploadGlobalUniforms() {
  GlobalUniforms& g = globalUniforms;
  glm::mat4 view = builder.camera.getViewTransform();
  glm::vec4 viewport(viewportSize.x, viewportSize.y, viewportOffset.x, viewportOffset.y);
  glm::vec4 cameraPos(builder.camera.getPosition(), 1);
  g.put(0, &view[0][0], 64);
  g.put(64, &projection[0][0], 64);
  g.put(128, &viewport[0], 16);
  g.put(144, &cameraPos[0], 16);
  // Clears the ambient light and both light arrays, which may hold an earlier pass's lights. With
  // 4 lights this is 9 * 16 = 144 bytes, from 160 to the end at 304.
  std::memset(g.buffer.data() + 160, 0, static_cast<size_t>(2 * g.lights + 1) * 16);
  if (WorldLights* w = builder.worldLights) {
    glm::vec4 ambient(glm::vec3(w->ambientLight), 1);
    g.put(160, &ambient[0], 16);
    for (int i = 0; i < g.lights; ++i) {
      const Light* light = w->getLight(i);
      // Slots without a light still get w = 2 as their marker, while their colour stays at the
      // zeros written above.
      glm::vec4 posType = lightPosType(light);
      g.put(g.posTypeOffset() + 16 * static_cast<size_t>(i), &posType[0], 16);
      if (light != nullptr && light->lightType != LightType::NoLight) {
        glm::vec4 colorRange(light->color, light->range);
        g.put(g.colorRangeOffset() + 16 * static_cast<size_t>(i), &colorRange[0], 16);
      }
    }
  }
  Renderer* r = Renderer::instance;
  glBindBuffer(GL_UNIFORM_BUFFER, r->globalUniformBuffer);
  // Reads globalUniformBufferSize bytes from the staging copy, so the renderer's size formula and
  // GlobalUniforms::size() must agree. Replacing the whole store lets the driver keep the old one
  // for draws still in flight.
  glBufferData(GL_UNIFORM_BUFFER, r->globalUniformBufferSize, g.buffer.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

// Plain-uniform counterpart of uploadGlobalUniforms(), with the viewport packed the same way: size
// in x and y, offset in z and w.
void RenderPass::setupShaderRenderPass(Shader* shader) {
  const auto& loc = shader->globalUniformLocations;
  glm::mat4 view = builder.camera.getViewTransform();
  if (loc[1] != -1) glUniformMatrix4fv(loc[1], 1, GL_FALSE, &view[0][0]);
  if (loc[2] != -1) glUniformMatrix4fv(loc[2], 1, GL_FALSE, &projection[0][0]);
  if (loc[5] != -1) glUniform4f(loc[5], float(viewportSize.x), float(viewportSize.y), float(viewportOffset.x), float(viewportOffset.y));
  if (loc[9] != -1) {
    glm::vec3 p = builder.camera.getPosition();
    glUniform4f(loc[9], p.x, p.y, p.z, 1);
  }
  shader->setLights(builder.worldLights);
}

// [SECTION] Reading pixels

std::vector<Color> RenderPass::readPixels(unsigned int x, unsigned int y, unsigned int width, unsigned int height,
                                          bool readFromScreen) {
  if (!mIsFinished) failAssertion("mIsFinished", __func__, __LINE__);
  bindTarget(readFromScreen);
  // OpenGL writes four floats a pixel straight into this array, so Color must stay four packed
  // floats. Rows come bottom first, and x, y name the lower left corner.
  std::vector<Color> pixels(static_cast<size_t>(width) * height, Color(0, 0, 0, 1));
  glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width), static_cast<GLsizei>(height),
               GL_RGBA, GL_FLOAT, pixels.data());
  if (!readFromScreen && builder.framebuffer) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return pixels;
}

std::vector<glm::u8vec4> RenderPass::readRawPixels(unsigned int x, unsigned int y, unsigned int width,
                                                   unsigned int height, bool readFromScreen) {
  if (!mIsFinished) failAssertion("mIsFinished", __func__, __LINE__);
  bindTarget(readFromScreen);
  // At four bytes a pixel each row is a multiple of OpenGL's default pack alignment of 4, so rows
  // follow each other without padding.
  std::vector<glm::u8vec4> pixels(static_cast<size_t>(width) * height, glm::u8vec4(0));
  glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width), static_cast<GLsizei>(height),
               GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (!readFromScreen && builder.framebuffer) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return pixels;
}

}  // namespace sre
