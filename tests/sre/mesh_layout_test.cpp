// Vertex layout, index packing and the model transform of meshes, without a GL context.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>

#include "sre/Mesh.hpp"

namespace {

using sre::detail::IndexRange;

TEST(MeshLayoutTest, AttributesInterleaveByKindThenName) {
  std::map<std::string, std::vector<glm::vec3>> v3{{"position", {{1, 2, 3}, {4, 5, 6}}}, {"normal", {{0, 0, 1}}}};
  std::map<std::string, std::vector<glm::vec4>> v4{{"uv", {{7, 8, 0, 0}, {9, 10, 0, 0}}}, {"tangent", {}}};
  // Vec3 attributes come before vec4 ones, sorted by name within a kind, and a vec3 takes 16 bytes
  // like a vec4: normal 0, position 16, tangent 32, uv 48, stride 64. The longest array sets the
  // vertex count, here 2; shorter or empty ones are filled with zeros.
  auto layout = sre::detail::interleave({}, {}, v3, v4, {});
  EXPECT_EQ(layout.stride, 64);
  EXPECT_EQ(layout.vertexCount, 2);
  EXPECT_EQ(layout.attributes.at("normal").offset, 0);
  EXPECT_EQ(layout.attributes.at("position").offset, 16);
  EXPECT_EQ(layout.attributes.at("tangent").offset, 32);
  EXPECT_EQ(layout.attributes.at("uv").offset, 48);
  EXPECT_EQ(layout.attributes.at("uv").attributeType, GLenum(GL_FLOAT_VEC4));
  // 2 vertices * 64 bytes / 4 bytes per float = 32 floats.
  ASSERT_EQ(layout.data.size(), 32u);
  const float* d = layout.data.data();
  // Vertex 1: the normal is missing (zero), the position is (4, 5, 6) followed by a zero pad.
  EXPECT_EQ(d[16 + 0], 0.0f);
  // Vertex 1 starts at float 64 / 4 = 16 and the position at float 16 / 4 = 4 within it; uv
  // follows at 48 / 4 = 12.
  EXPECT_EQ(d[16 + 4], 4.0f);
  EXPECT_EQ(d[16 + 6], 6.0f);
  EXPECT_EQ(d[16 + 7], 0.0f);
  EXPECT_EQ(d[16 + 12], 9.0f);
  EXPECT_EQ(d[3], 0.0f);  // pad after the first normal
}

TEST(MeshLayoutTest, StrideRoundsUpAndSharedNamesKeepTheLaterKind) {
  auto onlyFloat = sre::detail::interleave({{"particleSize", {1, 2, 3}}}, {}, {}, {}, {});
  // One float needs 4 bytes, but the stride is rounded up to 16, so the second value lies at float
  // 4.
  EXPECT_EQ(onlyFloat.stride, 16);
  EXPECT_EQ(onlyFloat.data[4], 2.0f);

  std::map<std::string, std::vector<glm::ivec4>> iv{{"bones", {{1, -2, 3, 4}}}};
  // The name x is used by a float and a vec3 array. Both take up space, but the attribute entry is
  // the float's, which is laid out later. The end at 40 + 4 = 44 rounds up to a stride of 48.
  auto both = sre::detail::interleave({{"x", {5}}}, {{"v2", {{1, 2}}}}, {{"x", {{1, 1, 1}}}}, {}, iv);
  EXPECT_EQ(both.attributes.at("x").offset, 40);  // vec3 0, ivec4 16, vec2 32, float 40
  EXPECT_EQ(both.attributes.at("x").attributeType, GLenum(GL_FLOAT));
  EXPECT_EQ(both.attributes.at("bones").dataType, GLenum(GL_INT));
  EXPECT_EQ(both.stride, 48);
  int32_t second;
  // Integers are stored bit for bit in the float buffer, so they are copied out instead of read as
  // floats: 16 is the offset of bones, 4 that of its second component.
  std::memcpy(&second, reinterpret_cast<const char*>(both.data.data()) + 16 + 4, 4);
  EXPECT_EQ(second, -2);
}

TEST(MeshLayoutTest, IndexSetsPackAs16Or32Bit) {
  struct Case {
    int vertexCount;
    std::vector<std::vector<uint32_t>> sets;
    std::vector<IndexRange> ranges;
    size_t bytes;
  };
  // The width is chosen for each set: 16 bits up to index 65535, else 32, and 16 bits regardless
  // of the indices when the vertex count is as low as 65534. A 32-bit set starts at a multiple of
  // 4: three short indices end at byte 6, so the next set starts at 8 and ends at 16, while two
  // end at 4 and need no gap. An empty set keeps its range with count 0.
  const Case cases[] = {
      {70000, {{0, 65535, 1}}, {{0, 3, GL_UNSIGNED_SHORT}}, 6},
      {70000, {{0, 65536, 1}}, {{0, 3, GL_UNSIGNED_INT}}, 12},
      {70000, {{1, 2, 3}, {65536, 0}}, {{0, 3, GL_UNSIGNED_SHORT}, {8, 2, GL_UNSIGNED_INT}}, 16},
      {70000, {{1, 2}, {65536, 0}}, {{0, 2, GL_UNSIGNED_SHORT}, {4, 2, GL_UNSIGNED_INT}}, 12},
      {65534, {{0, 70000}}, {{0, 2, GL_UNSIGNED_SHORT}}, 4},
      {70000, {{}, {1}}, {{0, 0, GL_UNSIGNED_SHORT}, {0, 1, GL_UNSIGNED_SHORT}}, 2},
  };
  for (const Case& c : cases) {
    std::vector<IndexRange> ranges;
    auto bytes = sre::detail::packIndices(c.sets, c.vertexCount, ranges);
    EXPECT_EQ(bytes.size(), c.bytes);
    ASSERT_EQ(ranges.size(), c.ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
      EXPECT_EQ(ranges[i].offset, c.ranges[i].offset) << i;
      EXPECT_EQ(ranges[i].count, c.ranges[i].count) << i;
      EXPECT_EQ(ranges[i].type, c.ranges[i].type) << i;
    }
  }
  std::vector<IndexRange> ranges;
  auto bytes = sre::detail::packIndices({{7}, {65536}}, 70000, ranges);
  uint16_t low;
  uint32_t wide;
  std::memcpy(&low, bytes.data(), 2);
  // The single short index ends at byte 2; two bytes of padding put the wide one at 4.
  std::memcpy(&wide, bytes.data() + 4, 4);
  EXPECT_EQ(low, 7);
  EXPECT_EQ(wide, 65536u);
}

TEST(MeshLayoutTest, ModelTransformTurnsAboutZThenXThenY) {
  // The factor is pi / 180: the transform takes its angles in radians.
  glm::vec3 rot = glm::vec3(90, 0, 0) * 0.017453292f;
  EXPECT_FLOAT_EQ(rot.x, 1.5707963f);
  glm::vec4 p = sre::detail::modelTransform({0, 0, 0}, rot, {1, 1, 1}) * glm::vec4(0, 1, 0, 1);
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, 0, 1e-6);
  EXPECT_NEAR(p.z, 1, 1e-6);
  // z first (x axis to y), then x (y to z), then y (z to x); then translate; scale applies first.
  glm::vec3 r = glm::vec3(90, 90, 90) * 0.017453292f;
  // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0), (0, 0, 2) and back to (2, 0, 0), then
  // moved by 10 to x = 12. Translating before the turns would give another point.
  glm::vec4 q = sre::detail::modelTransform({10, 0, 0}, r, {2, 2, 2}) * glm::vec4(1, 0, 0, 1);
  EXPECT_NEAR(q.x, 12, 1e-5);
  EXPECT_NEAR(q.y, 0, 1e-5);
  EXPECT_NEAR(q.z, 0, 1e-5);
}

}  // namespace
