// Meshes, shaders, materials, textures, framebuffers, render passes and line containers on a real
// OpenGL 3.3 context: pixels are read back from an offscreen target.
#include <GL/glew.h>
#include <gtest/gtest-spi.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <stb_image_write.h>

#include "sre/CachedImage.hpp"
#include "sre/Framebuffer.hpp"
#include "sre/LineContainer.hpp"
#include "sre/Material.hpp"
#include "sre/Mesh.hpp"
#include "sre/RenderPass.hpp"
#include "sre/Renderer.hpp"
#include "sre/Shader.hpp"
#include "sre/Texture.hpp"
#include "window_test.hpp"

// Both functions are declared with C linkage, so the calls below bind to unmangled symbols. A zero
// return from stbi_write_png means that the file was not written, which is why the texture test
// asserts on it.
extern "C" int stbi_write_png(const char* filename, int w, int h, int comp, const void* data, int stride_in_bytes);
extern "C" void stbi_flip_vertically_on_write(int flag);

namespace {

// The centre of pixel i lies at (i + 0.5) / 32 - 1 on the camera's -1 .. 1 axis. Coordinates and
// sample points in these tests are derived from this, so a new size means working them out again.
constexpr int kSize = 64;

// The shared path is target(), then pass(), then draws, then finish() on the pass, and only then
// pixel(). Each call of target() puts a new texture in colorTexture.
class RenderTest : public WindowTest {
 protected:
  // An offscreen RGBA target of kSize x kSize; the default camera spans -1 .. 1 on both axes.
  std::shared_ptr<sre::Framebuffer> target() {
    colorTexture = sre::Texture::create().withRGBAData(nullptr, kSize, kSize).withFilterSampling(false).withName("target").build();
    return sre::Framebuffer::create().withColorTexture(colorTexture).build();
  }
  // The clear is opaque black unless a test asks otherwise, and the GUI is off so that only the
  // test's own draws reach the target.
  sre::RenderPass pass(std::shared_ptr<sre::Framebuffer> fb, sre::Color clear = sre::Color(0, 0, 0, 1)) {
    return sre::RenderPass::create().withFramebuffer(std::move(fb)).withClearColor(true, clear).withGUI(false).build();
  }
  // The pass must be finished first. Row 0 is the bottom row, so y grows upwards as it does in the
  // camera's space.
  glm::u8vec4 pixel(sre::RenderPass& p, unsigned x, unsigned y) { return p.readRawPixels(x, y)[0]; }

  std::shared_ptr<sre::Texture> colorTexture;
};

// A tolerance of 2 in 255 absorbs rounding: 0.5 is 127.5 in bytes, is expected as 128, and passes
// from 126 to 130. The checks do not stop at the first bad channel, so one failure shows the whole
// colour.
void expectPixel(glm::u8vec4 got, glm::u8vec4 want, const char* where) {
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(int(got[c]), int(want[c]), 2) << where << " channel " << c;
}

// The fixture when the display refuses the window (as a server does while it resets): its set-up
// fails the test with the builder's reason, without touching the widget library, which has no
// context then (the test body is not run after a fatal failure in the set-up).
class UnreachableDisplay : public WindowTest {
 public:
  // GoogleTest leaves TestBody pure virtual, so an empty one is needed before the class can be
  // created by hand.
  void TestBody() override {}
  // EXPECT_FATAL_FAILURE cannot use local variables or members of the current object, so the whole
  // sequence is in a static function. TearDown is called even though SetUp has failed, as the
  // framework would do, and so it must cope with a window that was never made.
  static void SetUpAndTearDown() {
    UnreachableDisplay test;
    test.SetUp();
    test.TearDown();
  }
};

TEST(WindowFixture, AWindowThatCannotBeMadeFailsTheTestWithTheReason) {
  requireDisplay();
  // A skip or fatal failure inside a helper only returns from that helper, so the test has to look
  // at the result and leave by itself.
  if (IsSkipped() || HasFailure()) return;
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  // The values are copied into strings because the pointer from getenv may stop being valid once
  // the environment is changed.
  std::vector<std::pair<std::string, std::string>> kept;
  for (const char* name : names) {
    if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
    // With the Wayland display and the driver choice removed as well, DISPLAY is the one of these
    // three variables left to steer the attempt.
    unsetenv(name);
  }
  setenv("DISPLAY", ":987", 1);
  EXPECT_FATAL_FAILURE(UnreachableDisplay::SetUpAndTearDown(), "no window: Cannot open the display :987: ");
  // DISPLAY is removed before the restore because it may not have been set at the start. In that
  // case the loop has nothing to put back, and the false display would stay for the tests that
  // follow.
  unsetenv("DISPLAY");
  for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
}

TEST_F(RenderTest, BuiltInShadersLinkInTheCoreContext) {
  if (IsSkipped() || HasFailure()) return;
  auto unlit = sre::Shader::getUnlit();
  auto alpha = sre::Shader::getUnlitWithAlpha();
  auto blit = sre::Shader::getBlit();
  ASSERT_TRUE(unlit && alpha && blit);
  EXPECT_NE(unlit, alpha);
  // The getter hands out one shared shader, so comparing pointers is enough to compare built-in
  // shaders.
  EXPECT_EQ(unlit, sre::Shader::getUnlit());
  EXPECT_EQ(unlit->getBlend(), sre::BlendType::Disabled);
  EXPECT_EQ(alpha->getBlend(), sre::BlendType::AlphaBlending);
  EXPECT_EQ(unlit->getName(), "Unlit");
  EXPECT_NE(unlit->shaderUniqueId, alpha->shaderUniqueId);
  EXPECT_EQ(unlit->getUniform("color").type, sre::UniformType::Vec4);
  EXPECT_EQ(unlit->getUniform("tex").type, sre::UniformType::Texture);
  EXPECT_EQ(unlit->getUniform("g_model").location, -1);  // per-draw values are not the material's
  EXPECT_NE(unlit->globalUniformLocations[0], -1);
  EXPECT_EQ(unlit->getAttibuteType("position").first, GL_FLOAT_VEC3);
  EXPECT_EQ(unlit->getAllSpecializationConstants(), std::set<std::string>{"S_VERTEX_COLOR"});

  // The list holds pointers to static functions of one common type, so a shader with a getter of
  // the same signature can be added by name.
  for (auto getter : {&sre::Shader::getUnlitSprite, &sre::Shader::getShadow, &sre::Shader::getSkybox,
                      &sre::Shader::getSkyboxProcedural, &sre::Shader::getStandardPBR, &sre::Shader::getStandardBlinnPhong,
                      &sre::Shader::getStandardPhong, &sre::Shader::getStandardParticles})
    EXPECT_TRUE(getter());
  // Every specialization of the lit shaders compiles.
  auto pbr = sre::Shader::getStandardPBR();
  // Each constant is tried alone, not in combination. A material that still carries the plain
  // shader counts as a failed variant, and the last log line is then printed as the reason.
  for (const std::string& constant : pbr->getAllSpecializationConstants()) {
    captureLog();
    auto m = pbr->createMaterial({{constant, "1"}});
    EXPECT_NE(m->getShader(), pbr) << constant << (log.empty() ? "" : log.back());
  }
  // Here three constants are combined, since the loop above does not cover how they work together.
  auto phong = sre::Shader::getStandardPhong()->createMaterial({{"S_NORMALMAP", "1"}, {"S_TANGENTS", "1"}, {"S_SHADOW", "1"}});
  EXPECT_NE(phong->getShader(), sre::Shader::getStandardPhong());
  EXPECT_FALSE(sre::Shader::getSkybox()->isDepthWrite());
  for (const char* debug : {"debug_normal", "debug_uv", "debug_tangent"}) {
    std::vector<std::string> problems;
    EXPECT_TRUE(sre::Shader::create()
                    .withSourceResource(std::string(debug) + "_vert.glsl", sre::ShaderType::Vertex)
                    .withSourceResource(std::string(debug) + "_frag.glsl", sre::ShaderType::Fragment)
                    .build(problems))
        << debug << (problems.empty() ? "" : problems[0]);
  }

  // A fresh material draws white with the default white texture; colours are kept linear.
  auto material = unlit->createMaterial();
  sre::Color white = material->getColor();
  // The four channels are summed into a single check: opaque white gives 1 + 1 + 1 + 1 = 4.
  EXPECT_NEAR(white.r + white.g + white.b + white.a, 4.0f, 1e-5f);
  EXPECT_EQ(material->getTexture(), sre::Texture::getWhiteTexture());
  EXPECT_TRUE(material->setColor(sre::Color(0.5f, 0.5f, 0.5f, 1)));
  EXPECT_NEAR(material->getColor().r, 0.5f, 1e-5f);
  EXPECT_EQ(material->getMetallicRoughness(), glm::vec2(0, 0));  // no such uniform

  // Variants: S_TWO_SIDED turns culling off and is shared while a material holds it.
  auto twoSided = unlit->createMaterial({{"S_TWO_SIDED", "1"}});
  EXPECT_EQ(twoSided->getShader()->getCullFace(), sre::CullFace::None);
  EXPECT_EQ(unlit->createMaterial({{"S_TWO_SIDED", "1"}})->getShader(), twoSided->getShader());
  // Constants are not inherited: a material made from the variant without any constants goes back
  // to the base shader.
  EXPECT_EQ(twoSided->getShader()->createMaterial()->getShader(), unlit);
}

TEST_F(RenderTest, ABadShaderReportsTheCompilerLogAndTheProgramGoesOn) {
  if (IsSkipped() || HasFailure()) return;
  // The undeclared name makes the fragment shader fail to compile. The stream is a temporary, so
  // the file is flushed and closed at the end of this statement, before the build reads it.
  std::ofstream("bad_frag.glsl") << "#version 330\nout vec4 fragColor;\nvoid main(void) { fragColor = nonsense; }\n";
  captureLog();
  std::vector<std::string> problems;
  auto shader = sre::Shader::create()
                    .withSourceResource("unlit_vert.glsl", sre::ShaderType::Vertex)
                    .withSourceResource("bad_frag.glsl", sre::ShaderType::Fragment)
                    .build(problems);
  EXPECT_FALSE(shader);
  // The one fault must be reported once to the caller, while the log receives its own message with
  // the file's name and the shader stage.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("##35632"), std::string::npos) << problems[0];
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("Shader compile error in bad_frag.glsl (Fragment shader)"), std::string::npos) << log.back();

  // A failed rebuild keeps the shader's working program.
  auto good = sre::Shader::create()
                  .withSourceResource("unlit_vert.glsl", sre::ShaderType::Vertex)
                  .withSourceResource("unlit_frag.glsl", sre::ShaderType::Fragment)
                  .build();
  ASSERT_TRUE(good);
  uint32_t program = good->shaderProgramId;
  int32_t id = good->shaderUniqueId;
  // update() works on the existing object, so the result is the same pointer even when the build
  // fails. Success has to be judged by the program and the unique id, which both stay as they were
  // here.
  auto rebuilt = good->update().withSourceResource("bad_frag.glsl", sre::ShaderType::Fragment).build();
  EXPECT_EQ(rebuilt, good);
  EXPECT_EQ(good->shaderProgramId, program);
  EXPECT_EQ(good->shaderUniqueId, id);
  // A rebuild that succeeds raises the id by exactly one, even with unchanged sources.
  auto again = good->update().build();
  EXPECT_EQ(good->shaderUniqueId, id + 1);
  (void)again;
}

TEST_F(RenderTest, AColouredTriangleIsDrawnIntoAFramebuffer) {
  if (IsSkipped() || HasFailure()) return;
  auto fb = target();
  auto material = sre::Shader::getUnlit()->createMaterial();
  material->setColor(sre::Color(0.5f, 1, 0, 1));
  // The long side runs along x + y = 0. Pixel 10 is at 10.5 / 32 - 1 = -0.67 on both axes and so
  // inside; pixel 54 is at 0.70 and outside. Both are well away from the edge.
  auto mesh = sre::Mesh::create()
                  .withPositions({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}})
                  .withIndices(std::vector<uint16_t>{0, 1, 2})
                  .withMaterial(material)
                  .build();
  sre::RenderPass p = pass(fb, sre::Color(0, 0, 1, 1));
  mesh->draw(p);
  p.finish();
  EXPECT_EQ(p.frameSize(), glm::vec2(kSize, kSize));
  // sRGB in, sRGB stored: the lower-left half is the colour, the upper right the clear colour.
  expectPixel(pixel(p, 10, 10), {128, 255, 0, 255}, "inside");
  expectPixel(pixel(p, 54, 54), {0, 0, 255, 255}, "outside");
  // Frame capture reads the finished pass's target.
  r->captureFrame(&p, false);
  EXPECT_EQ(r->numCapturedImages(), 1);
  // A region of 2 x 1 pixels gives two colours, with channels as floats in 0 .. 1 instead of
  // bytes.
  auto colors = p.readPixels(10, 10, 2, 1);
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_NEAR(colors[0].g, 1.0f, 0.01f);
}

TEST_F(RenderTest, ATexturedQuadShowsItsTexels) {
  if (IsSkipped() || HasFailure()) return;
  auto fb = target();
  // Bottom row red, green; top row blue, white.
  const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  // With filtering off each texel fills a flat block of 32 x 32 pixels, so the samples at 16 and
  // 48 fall in the middle of a block and no neighbour blends in. The data size is 2 x 2 x 4 = 16
  // bytes.
  auto texture = sre::Texture::create().withRGBAData(texels, 2, 2).withFilterSampling(false).build();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->getDataSize(), 16);
  auto material = sre::Shader::getUnlit()->createMaterial();
  material->setTexture(texture);
  auto quad = sre::Mesh::create().withQuad(1).withMaterial(material).build();
  EXPECT_EQ(quad->getName(), "SRE Quad 1");
  sre::RenderPass p = pass(fb);
  quad->draw(p);
  p.finish();
  expectPixel(pixel(p, 16, 16), {255, 0, 0, 255}, "lower left");
  expectPixel(pixel(p, 48, 16), {0, 255, 0, 255}, "lower right");
  expectPixel(pixel(p, 16, 48), {0, 0, 255, 255}, "upper left");
  expectPixel(pixel(p, 48, 48), {255, 255, 255, 255}, "upper right");

  // The same texture blitted.
  auto fb2 = target();
  sre::RenderPass b = pass(fb2);
  // One corner is enough to catch a wrong orientation: the lower right is green, while a vertical
  // flip would give white there, a horizontal flip red, and both together blue.
  b.blit(texture);
  b.finish();
  expectPixel(pixel(b, 48, 16), {0, 255, 0, 255}, "blit lower right");
}

TEST_F(RenderTest, LineContainersMergeEntriesAndDrawLines) {
  if (IsSkipped() || HasFailure()) return;
  auto fb = target();
  sre::LineContainer lines;
  const sre::Color red(1, 0, 0, 1), green(0, 1, 0, 1);
  float width = 1;
  sre::MeshTopology topology = sre::MeshTopology::Lines;
  // Horizontal line through pixel row 16 and a vertical one through column 48.
  lines.add({{-1, -0.484375f, 0}, {1, -0.484375f, 0}}, red, width, topology);
  lines.add({{0.515625f, -1, 0}, {0.515625f, 1, 0}}, green, width, topology);
  // The mesh count belongs to the whole renderer and may already include other meshes, so the
  // checks compare against this starting value.
  int meshesBefore = sre::Renderer::instance->renderStats.meshCount;
  {
    sre::RenderPass p = pass(fb);
    lines.draw(p);
    p.finish();
    // The two colours make two entries, and each entry has one mesh after the draw.
    EXPECT_EQ(sre::Renderer::instance->renderStats.meshCount, meshesBefore + 2);
    expectPixel(pixel(p, 5, 16), {255, 0, 0, 255}, "red line");
    expectPixel(pixel(p, 48, 40), {0, 255, 0, 255}, "green line");
    expectPixel(pixel(p, 5, 40), {0, 0, 0, 255}, "background");
  }
  // A matching add extends the entry; the next draw rebuilds it only.
  lines.add({{-1, 0.515625f, 0}, {1, 0.515625f, 0}}, red, width, topology);
  {
    sre::RenderPass p = pass(fb);
    lines.draw(p);
    p.finish();
    // The third line went into the red entry, so there are three lines but still two meshes.
    EXPECT_EQ(sre::Renderer::instance->renderStats.meshCount, meshesBefore + 2);
    expectPixel(pixel(p, 5, 48), {255, 0, 0, 255}, "added red line");
  }
  lines.clear();
  {
    sre::RenderPass p = pass(fb);
    lines.draw(p);
    // The container is empty by now, so the blue line must come from drawLines alone, and the
    // place where the green line was must be background again.
    p.drawLines({{-1, -0.484375f, 0}, {1, -0.484375f, 0}}, sre::Color(0, 0, 1, 1));
    p.finish();
    expectPixel(pixel(p, 5, 16), {0, 0, 255, 255}, "drawLines");
    expectPixel(pixel(p, 48, 40), {0, 0, 0, 255}, "cleared");
  }
  // This is checked after the block has ended, when the pass is gone too: neither the cleared
  // entries nor the drawLines call may leave a mesh behind.
  EXPECT_EQ(sre::Renderer::instance->renderStats.meshCount, meshesBefore);
}

// A kept image is drawn again only for a new key, size or sample count, or after Invalidate; copied
// under a window pass it gives the window's pixels of a drawing straight into the window. Its check
// counts a same-key drawing that comes out different.
TEST_F(RenderTest, CachedImagesAreDrawnOnlyWhenTheirKeyChangesAndCopyAsDrawn) {
  if (IsSkipped() || HasFailure()) return;
  const glm::ivec2 size = r->getDrawableSize();
  const auto count = static_cast<unsigned>(size.x * size.y);
  sre::LineContainer lines;
  lines.add({{-1, -0.5f, 0}, {1, 0.7f, 0}}, sre::Color(1, 0.5f, 0, 1), 3, sre::MeshTopology::Lines);
  lines.add({{-0.3f, -1, 0}, {0.2f, 1, 0}}, sre::Color(0.2f, 0.8f, 1, 1), 1, sre::MeshTopology::Lines);
  const sre::Color background(0.6f, 0.6f, 0.6f, 1);
  // A pass into the window: the lines on the background, or the red clear under a backdrop.
  auto screen = [&](std::function<void()> backdrop) {
    // The red clear shows up gaps: a pixel that the copied image does not cover stays red and
    // differs from the direct drawing on grey.
    auto b = sre::RenderPass::create().withClearColor(true, backdrop ? sre::Color(1, 0, 0, 1) : background).withGUI(false);
    if (backdrop) b.withBackdrop(backdrop);
    sre::RenderPass p = b.build();
    if (!backdrop) lines.draw(p);
    p.finish();
    return p.readRawPixels(0, 0, static_cast<unsigned>(size.x), static_cast<unsigned>(size.y), true);
  };
  // The steps follow a fixed order: NeedsDrawing has been asked with the key and size, then
  // Target() is drawn into, and Finished() is called once the pass is finished. Leaving out the
  // last step would skip the image's own record of the drawing.
  auto drawInto = [&](sre::CachedImage& image) {
    sre::RenderPass p = sre::RenderPass::create()
                            .withFramebuffer(image.Target())
                            .withClearColor(true, background)
                            .withGUI(false)
                            .build();
    lines.draw(p);
    p.finish();
    image.Finished();
  };
  const auto direct = screen({});
  ASSERT_EQ(direct.size(), count);
  // The image is created inside the loop, so its counters start from zero for each sample count.
  for (int samples : {1, 4}) {
    SCOPED_TRACE(samples);
    sre::CachedImage image;
    ASSERT_TRUE(image.NeedsDrawing({1.0, 2.0}, size, samples));
    drawInto(image);
    EXPECT_FALSE(image.NeedsDrawing({1.0, 2.0}, size, samples)) << "the same key";
    const auto copied = screen([&] { image.CopyToWindow(); });
    if (samples == 1) {
      EXPECT_TRUE(copied == direct) << "the copy's pixels are the direct drawing's";
    } else {
      // Multisampled: the lines' edges blend; away from them the pixels are the drawing's.
      std::size_t same = 0;
      for (unsigned i = 0; i < count; ++i) same += copied[i] == direct[i] ? 1u : 0u;
      // Nine tenths is a loose lower bound. The two thin lines touch few pixels, so a shifted or
      // wrongly coloured copy would fall far below it, while blended edges do not.
      EXPECT_GT(same, count * 9 / 10);
    }
    EXPECT_TRUE(image.NeedsDrawing({1.0, 3.0}, size, samples)) << "a new key";
    drawInto(image);
    // The key is the same as in the drawing before; one pixel less in width is enough to require a
    // new one.
    EXPECT_TRUE(image.NeedsDrawing({1.0, 3.0}, size - glm::ivec2(1, 0), samples)) << "a new size";
    drawInto(image);
    image.Invalidate();
    EXPECT_TRUE(image.NeedsDrawing({1.0, 3.0}, size - glm::ivec2(1, 0), samples)) << "invalidated";
    drawInto(image);
    // The four are the first drawing, the new key, the new size and the one after Invalidate. The
    // repeated question with the same key added none.
    EXPECT_EQ(image.Drawings(), 4u);

    // With the check on, an unchanged key still asks for a drawing, because the new result has to
    // be compared with the kept one.
    image.SetCheck(true);
    EXPECT_TRUE(image.NeedsDrawing({1.0, 3.0}, size - glm::ivec2(1, 0), samples)) << "checked";
    drawInto(image);
    EXPECT_EQ(image.StaleFrames(), 0u) << "the same drawing";
    // The blue line changes the picture while the key stays at 1.0, 3.0, which is exactly the
    // mistake that the stale counter is there to reveal.
    lines.add({{-1, 0, 0}, {1, 0, 0}}, sre::Color(0, 0, 1, 1), 1, sre::MeshTopology::Lines);
    ASSERT_TRUE(image.NeedsDrawing({1.0, 3.0}, size - glm::ivec2(1, 0), samples));
    drawInto(image);
    EXPECT_EQ(image.StaleFrames(), 1u) << "a change the key missed";
    // The original lines are put back because direct was read before the loop, and the next sample
    // count is compared with it again.
    lines.clear();
    lines.add({{-1, -0.5f, 0}, {1, 0.7f, 0}}, sre::Color(1, 0.5f, 0, 1), 3, sre::MeshTopology::Lines);
    lines.add({{-0.3f, -1, 0}, {0.2f, 1, 0}}, sre::Color(0.2f, 0.8f, 1, 1), 1, sre::MeshTopology::Lines);
  }
}

TEST_F(RenderTest, MeshesKeepLayoutStatisticsAndBuilderRules) {
  if (IsSkipped() || HasFailure()) return;
  auto empty = sre::Mesh::create().build();
  EXPECT_EQ(empty->getName(), "Unnamed Mesh");
  EXPECT_EQ(empty->getVertexCount(), 0);
  EXPECT_EQ(empty->getMeshTopology(0), sre::MeshTopology::Triangles);
  EXPECT_EQ(empty->getScaling(), glm::vec3(1));
  // No vertex has lowered the minimum, so it is still at its starting value. Code that uses the
  // bounds of an empty mesh must expect this.
  EXPECT_EQ(empty->getBoundsMinMax()[0], glm::vec3(FLT_MAX));

  auto mesh = sre::Mesh::create()
                  .withPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
                  .withUVs({{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}})
                  .withRecomputeNormals(true)
                  .withRecomputeTangents(true)
                  .withIndices(std::vector<uint32_t>{0, 1}, sre::MeshTopology::Lines, 2)
                  .build();
  // Normals need triangles in every index set: with a set of lines none are computed.
  EXPECT_TRUE(mesh->getNormals().empty());
  EXPECT_EQ(mesh->getIndexSets(), 3);
  EXPECT_EQ(mesh->getIndicesSize(0), 0);
  EXPECT_EQ(mesh->getMeshTopology(1), static_cast<sre::MeshTopology>(0));
  captureLog();
  // The two accessors treat a bad index differently: the size query logs a message and returns -1,
  // while getIndices throws.
  EXPECT_EQ(mesh->getIndicesSize(3), -1);
  EXPECT_EQ(log.back(), "Indexset 3 out of bounds.");
  EXPECT_THROW(mesh->getIndices(-1), std::out_of_range);

  auto flat = sre::Mesh::create()
                  .withPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}})
                  .withUVs({{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}})
                  .withIndices(std::vector<uint32_t>{0, 1, 2, 2, 1, 3})
                  .withRecomputeNormals(true)
                  .withRecomputeTangents(true)
                  .build();
  for (glm::vec3 n : flat->getNormals()) EXPECT_NEAR(glm::distance(n, glm::vec3(0, 0, 1)), 0, 1e-6);
  for (glm::vec4 t : flat->getTangents()) EXPECT_NEAR(glm::distance(t, glm::vec4(1, 0, 0, 1)), 0, 1e-6);

  // A rebuild may replace attributes, not add them; it takes a new mesh id and counts bytes once.
  int bytes = sre::Renderer::instance->renderStats.meshBytes;
  // The colours are refused because the mesh was built without them, but the update goes on with
  // the positions. One position replaces four, yet the vertex count follows the longest attribute.
  auto same = flat->update().withColors({{1, 1, 1, 1}}).withPositions({{0, 0, 0}}).build();
  EXPECT_EQ(same, flat);
  EXPECT_EQ(log.back(), "Cannot change mesh structure. vertex_color dis not exist in the original mesh as a vec4.");
  EXPECT_TRUE(flat->getColors().empty());
  EXPECT_EQ(flat->getName(), "Unnamed Mesh");
  EXPECT_EQ(flat->getVertexCount(), 4);  // uv keeps four vertices
  EXPECT_EQ(sre::Renderer::instance->renderStats.meshBytes, bytes);
  EXPECT_EQ(flat->getAttributeNames(), (std::vector<std::string>{"normal", "position", "tangent", "uv"}));
  EXPECT_EQ(flat->getType("uv"), std::make_pair(int(GL_FLOAT), 4));
  // An unknown attribute name gives a pair of -1 instead of an exception.
  EXPECT_EQ(flat->getType("none"), std::make_pair(-1, -1));

  std::string info;
  EXPECT_FALSE(sre::Shader::getUnlit()->validateMesh(empty.get(), info));
  EXPECT_NE(info.find("Cannot find vertex attribute 'position' in mesh of type vec3\n"), std::string::npos);
}

TEST_F(RenderTest, GeneratorsGiveTheirShapes) {
  if (IsSkipped() || HasFailure()) return;
  auto cube = sre::Mesh::create().withCube(1).build();
  // Each of the six faces has its own four corners, so that normals and UVs can differ at an edge:
  // 6 x 4 = 24 vertices, and 6 x 2 triangles x 3 = 36 indices.
  EXPECT_EQ(cube->getVertexCount(), 24);
  EXPECT_EQ(cube->getIndicesSize(0), 36);
  EXPECT_EQ(cube->getName(), "SRE Cube 1");
  auto quad = sre::Mesh::create().withName("kept").withQuad(0.5f).build();
  EXPECT_EQ(quad->getName(), "kept");
  EXPECT_EQ(quad->getBoundsMinMax()[1], glm::vec3(0.5f, 0.5f, 0));
  EXPECT_EQ(sre::Mesh::create().withQuad(0.5f).build()->getName(), "SRE Quad 0.5");
  // The size in a generated name has two significant digits, so 100 turns into 1e+02. Different
  // sizes can therefore share a name.
  EXPECT_EQ(sre::Mesh::create().withQuad(100).build()->getName(), "SRE Quad 1e+02");

  auto sphere = sre::Mesh::create().withSphere(2, 4, 1).build();
  // The count fits 2 x (4 + 1) quads of six unshared vertices, which is why there are no index
  // sets. The torus below fits the same pattern with 4 x (3 + 1) x 6 = 96.
  EXPECT_EQ(sphere->getVertexCount(), 60);
  EXPECT_EQ(sphere->getIndexSets(), 0);
  EXPECT_NEAR(glm::distance(sphere->getPositions()[0], glm::vec3(0, -1, 0)), 0, 1e-6);
  EXPECT_EQ(glm::vec2(sphere->getUVs()[0]), glm::vec2(1, 0));
  // On a sphere of radius 1 around the origin the normal at a point equals its position.
  for (size_t i = 0; i < 60; ++i)
    EXPECT_NEAR(glm::distance(sphere->getNormals()[i], sphere->getPositions()[i]), 0, 1e-6);
  EXPECT_EQ(sphere->getName(), "SRE Sphere 2-4-1");

  auto torus = sre::Mesh::create().withTorus(4, 3, 2, 0.5f).build();
  EXPECT_EQ(torus->getVertexCount(), 96);
  // The first vertex is on the outer rim: ring radius 2 plus tube radius 0.5 gives x = 2.5, with
  // the normal pointing straight outwards.
  EXPECT_NEAR(glm::distance(torus->getPositions()[0], glm::vec3(2.5f, 0, 0)), 0, 1e-6);
  EXPECT_NEAR(glm::distance(torus->getNormals()[0], glm::vec3(1, 0, 0)), 0, 1e-6);
  EXPECT_EQ(torus->getName(), "SRE Torus 4-3-2-0.5");

  auto wire = sre::Mesh::create().withWireCube(1).build();
  EXPECT_EQ(wire->getIndices(0), (std::vector<uint32_t>{1, 0, 2, 1, 3, 0, 3, 2, 4, 0, 5, 1, 5, 4, 6, 2, 6, 5, 7, 3, 7, 4, 7, 6}));
  EXPECT_EQ(wire->getMeshTopology(0), sre::MeshTopology::Lines);
  // At size 0 all corners coincide and 56 indices make 28 lines, as many as there are pairs among
  // eight corners, instead of the 12 edges above.
  EXPECT_EQ(sre::Mesh::create().withWireCube(0).build()->getIndicesSize(0), 56);
  auto plane = sre::Mesh::create().withWirePlane(2, 1).build();
  // Two intervals need 3 x 3 = 9 points. Three lines in each direction with two segments each make
  // 12 segments, or 24 indices.
  EXPECT_EQ(plane->getVertexCount(), 9);
  EXPECT_EQ(plane->getIndicesSize(0), 24);
  EXPECT_EQ(plane->getPositions().front(), glm::vec3(-1, 0, -1));
  EXPECT_EQ(plane->getPositions().back(), glm::vec3(1, 0, 1));
  EXPECT_EQ(plane->getName(), "SRE Wire Plane, with 2 intervals");
}

TEST_F(RenderTest, TexturesLoadFromFilesAndRefuseUnreadableImages) {
  if (IsSkipped() || HasFailure()) return;
  stbi_flip_vertically_on_write(0);  // frame capture sets it for its own files
  const uint8_t grey[] = {10, 20, 30, 40, 50, 60};
  ASSERT_NE(stbi_write_png("grey.png", 3, 2, 1, grey, 3), 0);
  // The pixels are pairs of grey and alpha. The second one has alpha 128, and this makes the
  // loaded texture count as transparent.
  const uint8_t greyAlpha[] = {10, 255, 20, 128};
  ASSERT_NE(stbi_write_png("grey_alpha.png", 2, 1, 2, greyAlpha, 4), 0);

  auto t = sre::Texture::create().withFile("grey.png").withSamplerColorspace(sre::Texture::SamplerColorspace::Gamma).build();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->getName(), "grey.png");
  EXPECT_FALSE(t->isTransparent());
  EXPECT_EQ(t->getWidth(), 3);
  auto raw = t->getRawImage();
  // Flipped on load: the file's bottom row (40, 50, 60) comes first; grey becomes RGB.
  EXPECT_EQ(uint8_t(raw[0]), 40);
  EXPECT_EQ(uint8_t(raw[1]), 40);
  EXPECT_EQ(uint8_t(raw[3]), 255);
  // A row is 3 pixels x 4 bytes = 12 bytes, so byte 12 starts the second row, which is the file's
  // top row beginning with 10.
  EXPECT_EQ(uint8_t(raw[12]), 10);

  auto ta = sre::Texture::create().withName("named").withFile("grey_alpha.png").withGenerateMipmaps(true).build();
  ASSERT_TRUE(ta);
  EXPECT_TRUE(ta->isTransparent());
  EXPECT_EQ(ta->getName(), "named");
  EXPECT_TRUE(ta->isMipmapped());

  captureLog();
  auto missing = sre::Texture::create().withFile("missing.png").build();
  EXPECT_FALSE(missing);
  // Further messages may follow the first, so only a minimum is asserted, which also protects the
  // access to log[0].
  ASSERT_GE(log.size(), 1u);
  EXPECT_EQ(log[0], "Cannot load texture from file 'missing.png'. Unable to open file.");
  std::ofstream("broken.png") << "not an image";
  EXPECT_FALSE(sre::Texture::create().withFile("broken.png").build());
  EXPECT_NE(log.back().find("could not be read"), std::string::npos);

  auto sphere = sre::Texture::getSphereTexture();
  auto pixels = sphere->getRawImage();
  // The helper reads the red byte of a texel in an image 128 texels wide, with four bytes per
  // texel.
  auto at = [&](int row, int col) { return uint8_t(pixels[(size_t(row) * 128 + col) * 4]); };
  EXPECT_EQ(at(63, 63), 252);
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(at(0, 64), 1);
  EXPECT_EQ(at(32, 64), 129);
  auto cube = sre::Texture::create().withWhiteCubemapData(2, 2).build();
  EXPECT_TRUE(cube->isCubemap());
  // Six faces of 2 x 2 texels with four bytes each make 96 bytes.
  EXPECT_EQ(cube->getDataSize(), 96);
}

TEST_F(RenderTest, DepthTexturesDecideWhatIsInFront) {
  if (IsSkipped() || HasFailure()) return;
  colorTexture = sre::Texture::create().withRGBAData(nullptr, kSize, kSize).build();
  auto depth = sre::Texture::create().withDepth(kSize, kSize, sre::Texture::DepthPrecision::I24).build();
  ASSERT_TRUE(depth && depth->isDepthTexture());
  captureLog();
  auto fb = sre::Framebuffer::create().withColorTexture(colorTexture).withDepthTexture(depth).build();
  // GoogleTest evaluates the streamed message only when the check fails, so front() is not called
  // on an empty log.
  EXPECT_TRUE(log.empty()) << log.front();  // complete
  EXPECT_EQ(fb->getName(), "Framebuffer");
  auto red = sre::Shader::getUnlit()->createMaterial();
  red->setColor(sre::Color(1, 0, 0, 1));
  auto green = sre::Shader::getUnlit()->createMaterial();
  green->setColor(sre::Color(0, 1, 0, 1));
  auto nearQuad = sre::Mesh::create().withQuad(1).withLocation({0, 0, 0.5f}).withMaterial(red).build();
  // The far quad covers pixels 16 to 47, so both quads cover the centre. Without the depth test
  // the later green one would win there.
  auto farQuad = sre::Mesh::create().withQuad(0.5f).withLocation({0, 0, -0.5f}).withMaterial(green).build();
  sre::RenderPass p = pass(fb);
  nearQuad->draw(p);
  farQuad->draw(p);  // drawn later but behind
  p.finish();
  expectPixel(pixel(p, 32, 32), {255, 0, 0, 255}, "centre");
}

TEST_F(RenderTest, RenderPassesGuardTheirStateAndCountDraws) {
  if (IsSkipped() || HasFailure()) return;
  auto fb = target();
  sre::RenderPass::RenderPassBuilder b = sre::RenderPass::create();
  b.withClearColor(true, sre::Color(0.5f, 0.5f, 0.5f, 0.5f)).withGUI(false).withFramebuffer(fb);
  sre::Camera camera;
  // The viewport starts at half the target and is half its size, so it covers pixels 32 to 63 on
  // both axes.
  camera.setViewport({0.5f, 0.5f}, {0.5f, 0.5f});
  b.withCamera(camera);
  auto triangle = sre::Mesh::create().withPositions({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}}).build();
  auto unlit = sre::Shader::getUnlit();
  sre::RenderStats& stats = sre::Renderer::instance->renderStats;
  // This is a copy of the count, while stats is a reference and follows the renderer, so their
  // difference is what this test has drawn.
  const int drawCalls = stats.drawCalls;
  sre::RenderPass p = b.build();
  EXPECT_THROW(p.readPixels(0, 0), std::runtime_error);  // not finished yet
  // The mesh has no index sets but is given three materials, and each material costs one draw
  // call.
  p.draw(triangle, glm::mat4(1), {unlit->createMaterial(), unlit->createMaterial(), unlit->createMaterial()});
  p.finish();
  // A second finish() must do nothing: the count below is still three and not six.
  p.finish();
  EXPECT_EQ(stats.drawCalls, drawCalls + 3);
  EXPECT_THROW(p.drawLines({{0, 0, 0}, {1, 1, 0}}), std::runtime_error);
  // Only the upper-right quarter is cleared (scissor); the clear colour was stored linear.
  expectPixel(pixel(p, 60, 60), {128, 128, 128, 128}, "viewport");
  // Inside the viewport pixel 40 is at (40.5 - 32) / 16 - 1 = -0.47 on both axes, so it is in the
  // triangle. Pixel 60 is at 0.78, beyond the long side, and shows the clear colour.
  expectPixel(pixel(p, 40, 40), {255, 255, 255, 255}, "white triangle in the viewport");
  expectPixel(pixel(p, 10, 10), {0, 0, 0, 0}, "outside the scissor");

  // A mesh without a material is refused with a message, not drawn.
  captureLog();
  sre::RenderPass q = pass(fb);
  triangle->draw(q);
  q.finish();
  EXPECT_EQ(log.back(), "Mesh 'Unnamed Mesh' has no material and is not drawn.");
}

}  // namespace

