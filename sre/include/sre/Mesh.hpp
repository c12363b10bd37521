// Geometry on the GPU: named per-vertex attributes interleaved in one vertex buffer, index sets with
// their own topologies packed into one index buffer, placement, material, line width and bounds.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace sre {

class Material;
class Shader;
class RenderPass;
struct RenderStats;

// The OpenGL primitive mode of an index set.
enum class MeshTopology : uint32_t { Lines = 1, Triangles = 4 };

namespace detail {

// Where one attribute lies in an interleaved vertex.
struct AttributeDescriptor {
  int32_t offset = 0;
  int32_t elementCount = 0;   // components: 1 to 4
  uint32_t dataType = 0;      // GL_FLOAT or GL_INT
  uint32_t attributeType = 0; // GL_FLOAT, GL_FLOAT_VEC2 .. GL_FLOAT_VEC4, GL_INT_VEC4
};

// Where one index set lies in the index buffer.
struct IndexRange {
  uint32_t offset = 0;  // bytes
  int32_t count = 0;
  uint32_t type = 0;    // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
};

struct VertexLayout {
  int32_t stride = 0;
  int32_t vertexCount = 0;
  std::map<std::string, AttributeDescriptor> attributes;
  std::vector<float> data;  // stride * vertexCount bytes
};

// Interleaves the attributes: vec3 (16 bytes), vec4, ivec4, vec2, float, each kind in name order;
// the stride is rounded up to a multiple of 16.
VertexLayout interleave(const std::map<std::string, std::vector<float>>& attributesFloat,
                        const std::map<std::string, std::vector<glm::vec2>>& attributesVec2,
                        const std::map<std::string, std::vector<glm::vec3>>& attributesVec3,
                        const std::map<std::string, std::vector<glm::vec4>>& attributesVec4,
                        const std::map<std::string, std::vector<glm::ivec4>>& attributesIVec4);

// T * Ry * Rx * Rz * S: translate, then rotations (radians) about y, x and z, then scale.
glm::mat4 modelTransform(glm::vec3 location, glm::vec3 rotation, glm::vec3 scaling);

// Packs the index sets: 16-bit unless the vertex count is at least 65535 and the set's largest
// index exceeds 65535; 32-bit sets start on a 4-byte boundary.

std::vector<uint8_t> packIndices(const std::vector<std::vector<uint32_t>>& indices, int vertexCount,
                                 std::vector<IndexRange>& ranges);

}  // namespace detail

class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  class MeshBuilder {
   public:
    MeshBuilder& withAttribute(std::string name, const std::vector<float>& values);
    MeshBuilder& withAttribute(std::string name, const std::vector<glm::vec2>& values);
    MeshBuilder& withAttribute(std::string name, const std::vector<glm::vec3>& values);
    MeshBuilder& withAttribute(std::string name, const std::vector<glm::vec4>& values);
    MeshBuilder& withAttribute(std::string name, const std::vector<glm::ivec4>& values);
    MeshBuilder& withPositions(const std::vector<glm::vec3>& vertexPositions);
    MeshBuilder& withNormals(const std::vector<glm::vec3>& normals);
    MeshBuilder& withUVs(const std::vector<glm::vec4>& uvs);
    MeshBuilder& withColors(const std::vector<glm::vec4>& colors);
    MeshBuilder& withTangents(const std::vector<glm::vec4>& tangents);
    MeshBuilder& withParticleSizes(const std::vector<float>& particleSize);
    MeshBuilder& withIndices(const std::vector<uint32_t>& indices,
                             MeshTopology meshTopology = MeshTopology::Triangles, int indexSet = 0);
    MeshBuilder& withIndices(const std::vector<uint16_t>& indices,
                             MeshTopology meshTopology = MeshTopology::Triangles, int indexSet = 0);
    MeshBuilder& withMeshTopology(MeshTopology meshTopology);
    MeshBuilder& withLineWidth(float width);
    MeshBuilder& withLocation(glm::vec3 location);
    MeshBuilder& withRotation(glm::vec3 rotationDegrees);
    MeshBuilder& withScaling(glm::vec3 scaling);
    MeshBuilder& withScaling(float scaling);
    MeshBuilder& withMaterial(std::shared_ptr<Material> material);
    MeshBuilder& withName(const std::string& name);
    MeshBuilder& withRecomputeNormals(bool enabled);
    MeshBuilder& withRecomputeTangents(bool enabled);

    // Shapes (they set their attributes, indices and topology, and a name when none is given).
    MeshBuilder& withCube(float length = 1);
    MeshBuilder& withQuad(float size = 1);
    MeshBuilder& withSphere(int stacks = 16, int slices = 32, float radius = 1);
    MeshBuilder& withTorus(int segmentsC = 24, int segmentsA = 24, float radiusC = 1, float radiusA = .25);
    MeshBuilder& withWireCube(float length = 1);
    MeshBuilder& withWirePlane(int intervals = 10, float size = 1);

    std::shared_ptr<Mesh> build();

    MeshBuilder& operator=(const MeshBuilder&) = default;

   private:
    MeshBuilder() = default;
    MeshBuilder(const MeshBuilder&) = default;

    std::vector<glm::vec3> computeNormals();
    std::vector<glm::vec4> computeTangents(const std::vector<glm::vec3>& normals);
    // The triangles of every index set (or of the vertices in order); false for other topologies.
    bool triangles(std::vector<uint32_t>& corners) const;

    std::map<std::string, std::vector<float>> attributesFloat;
    std::map<std::string, std::vector<glm::vec2>> attributesVec2;
    std::map<std::string, std::vector<glm::vec3>> attributesVec3;
    std::map<std::string, std::vector<glm::vec4>> attributesVec4;
    std::map<std::string, std::vector<glm::ivec4>> attributesIVec4;
    std::vector<MeshTopology> meshTopology{MeshTopology::Triangles};
    std::vector<std::vector<uint32_t>> indices;
    Mesh* updateMesh = nullptr;
    bool recomputeNormals = false;
    bool recomputeTangents = false;
    std::string name;
    float lineWidth = 1.0f;
    glm::vec3 location{0, 0, 0};
    glm::vec3 rotation{0, 0, 0};
    glm::vec3 scaling{1, 1, 1};
    std::shared_ptr<Material> material;
    friend class Mesh;
  };

  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  static MeshBuilder create();
  MeshBuilder update();

  // Queues sub-mesh 0 into the pass with the model transform T * Ry * Rx * Rz * S and the material.
  void draw(RenderPass& renderPass);

  int getVertexCount() const { return vertexCount; }
  int getDataSize() const { return dataSize; }
  int getIndexSets() const { return static_cast<int>(indices.size()); }
  const std::vector<uint32_t>& getIndices(int indexSet) const { return indices.at(indexSet); }
  int getIndicesSize(int indexSet) const;
  MeshTopology getMeshTopology(int indexSet = 0) const { return topologies[indexSet]; }
  const std::string& getName() const { return name; }

  std::vector<glm::vec3> getPositions() const;
  std::vector<glm::vec3> getNormals() const;
  std::vector<glm::vec4> getUVs() const;
  std::vector<glm::vec4> getColors() const;
  std::vector<glm::vec4> getTangents() const;
  std::vector<float> getParticleSizes() const;
  std::vector<std::string> getAttributeNames() const;
  // (component type, component count) of the attribute; (-1, -1) when the mesh has none.
  std::pair<int, int> getType(const std::string& name) const;

  std::array<glm::vec3, 2> getBoundsMinMax() const { return boundsMinMax; }
  void setBoundsMinMax(const std::array<glm::vec3, 2>& minMax) { boundsMinMax = minMax; }
  glm::vec3 getLocation() const { return location; }
  void setLocation(glm::vec3 l) { location = l; }
  void setRotation(glm::vec3 rotationDegrees);
  glm::vec3 getScaling() const { return scaling; }
  void setScaling(glm::vec3 s) { scaling = s; }
  void setScaling(float s) { scaling = glm::vec3(s); }
  void setMaterial(std::shared_ptr<Material> m) { material = std::move(m); }

  // Class-wide counter of mesh ids (wraps at 65536).
  static uint16_t meshIdCount;

 private:
  struct Arguments {
    std::map<std::string, std::vector<glm::vec3>>& attributesVec3;
    std::map<std::string, std::vector<glm::vec4>>& attributesVec4;
    std::map<std::string, std::vector<glm::ivec4>>& attributesIVec4;
    std::map<std::string, std::vector<float>>& attributesFloat;
    std::map<std::string, std::vector<glm::vec2>>& attributesVec2;
    std::vector<std::vector<uint32_t>>& indices;
    const std::vector<MeshTopology>& meshTopology;
    const std::string& name;
    RenderStats& renderStats;
    float lineWidth;
    glm::vec3 location, rotation, scaling;
    std::shared_ptr<Material> material;
  };
  explicit Mesh(const Arguments& a);
  void update(const Arguments& a);
  void bind(Shader* shader);
  void bindIndexSet();
  void setVertexAttributePointers(Shader* shader);
  void updateIndexBuffers();
  bool hasAttribute(const std::string& name) const { return attributeByName.count(name) > 0; }

  int32_t stride = 0;
  uint16_t meshId = 0;
  std::vector<MeshTopology> topologies;
  uint32_t vertexBufferId = 0;
  std::map<uint32_t, std::pair<int32_t, uint32_t>> shaderToVertexArrayObject;
  uint32_t elementBufferId = 0;
  std::vector<detail::IndexRange> indexRanges;
  int32_t vertexCount = 0;
  int32_t dataSize = 0;
  std::string name;
  std::map<std::string, detail::AttributeDescriptor> attributeByName;
  std::map<std::string, std::vector<float>> attributesFloat;
  std::map<std::string, std::vector<glm::vec2>> attributesVec2;
  std::map<std::string, std::vector<glm::vec3>> attributesVec3;
  std::map<std::string, std::vector<glm::vec4>> attributesVec4;
  std::map<std::string, std::vector<glm::ivec4>> attributesIVec4;
  std::vector<std::vector<uint32_t>> indices;
  std::array<glm::vec3, 2> boundsMinMax{};
  float lineWidth = 1.0f;
  glm::vec3 location{0}, rotation{0}, scaling{1};
  std::shared_ptr<Material> material;

  friend class RenderPass;
};

}  // namespace sre
