// Mesh: interleaved vertex buffer, packed index buffer, vertex arrays per shader program.
#include "sre/Mesh.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "sre/Log.hpp"
#include "sre/Material.hpp"
#include "sre/RenderPass.hpp"
#include "sre/Renderer.hpp"
#include "sre/Shader.hpp"

namespace sre {

// Turns separate attribute arrays into one interleaved vertex buffer and one packed index buffer,
// and keeps a vertex array object per shader program for drawing. A builder's arguments enter
// through update(), which the constructor also uses: it interleaves the attributes, uploads both
// buffers, measures the bounds and adds to the statistics. Because vertex array objects record
// offsets and buffer bindings, update() discards them and bind() creates them again on demand. The
// mesh also registers itself with the Renderer, which must exist before construction, and takes
// itself off that list on destruction. The attribute arrays are kept after the upload so that they
// can be read back or edited.
uint16_t Mesh::meshIdCount = 0;

namespace detail {

// [SECTION] Layout

namespace {

// Gives each attribute of one kind its offset; returns the offsets by name.
template <typename T>
std::map<std::string, int32_t> place(std::map<std::string, AttributeDescriptor>& table, int32_t& stride,
                                     const std::map<std::string, std::vector<T>>& attributes, int32_t bytes,
                                     int32_t components, uint32_t dataType, uint32_t attributeType) {
  // The stride doubles as the next free offset and runs on across calls. Names are visited in map
  // order: vec3 "normal" gets 0 and "position" 16, a vec4 "uv" gets 32 and a float "particleSize"
  // gets 48.
  std::map<std::string, int32_t> offsets;
  for (const auto& entry : attributes) {
    table[entry.first] = AttributeDescriptor{stride, components, dataType, attributeType};
    offsets[entry.first] = stride;
    stride += bytes;
  }
  return offsets;
}

template <typename T>
void write(VertexLayout& layout, const std::map<std::string, std::vector<T>>& attributes,
           const std::map<std::string, int32_t>& offsets, size_t bytes) {
  // Vertex i of an attribute lands at i * stride + offset. Only the given values are written, so
  // an attribute shorter than the vertex count leaves zeros for the remaining vertices.
  auto* base = reinterpret_cast<uint8_t*>(layout.data.data());
  for (const auto& [name, values] : attributes) {
    int32_t offset = offsets.at(name);
    for (size_t i = 0; i < values.size(); ++i)
      std::memcpy(base + i * layout.stride + offset, &values[i], bytes);
  }
}

template <typename T>
void maxLength(int32_t& count, const std::map<std::string, std::vector<T>>& attributes) {
  // The longest attribute sets the vertex count, so no array can write past the end of the buffer.
  for (const auto& entry : attributes) count = std::max(count, static_cast<int32_t>(entry.second.size()));
}


}  // namespace

VertexLayout interleave(const std::map<std::string, std::vector<float>>& attributesFloat,
                        const std::map<std::string, std::vector<glm::vec2>>& attributesVec2,
                        const std::map<std::string, std::vector<glm::vec3>>& attributesVec3,
                        const std::map<std::string, std::vector<glm::vec4>>& attributesVec4,
                        const std::map<std::string, std::vector<glm::ivec4>>& attributesIVec4) {
  VertexLayout layout;
  maxLength(layout.vertexCount, attributesVec3);
  maxLength(layout.vertexCount, attributesVec4);
  maxLength(layout.vertexCount, attributesIVec4);
  maxLength(layout.vertexCount, attributesVec2);
  maxLength(layout.vertexCount, attributesFloat);

  // Offsets per kind (a name used in two kinds has a slot in both; the table keeps the later kind).
  int32_t stride = 0;
  // The 16-byte kinds come first, then 8, then 4, which keeps each offset a multiple of its slot
  // size without padding in between. A vec3 takes a 16-byte slot although 12 bytes are written.
  // The write() calls below must use the offsets of the same kind.
  auto offVec3 = place(layout.attributes, stride, attributesVec3, 16, 3, GL_FLOAT, GL_FLOAT_VEC3);
  auto offVec4 = place(layout.attributes, stride, attributesVec4, 16, 4, GL_FLOAT, GL_FLOAT_VEC4);
  auto offIVec4 = place(layout.attributes, stride, attributesIVec4, 16, 4, GL_INT, GL_INT_VEC4);
  auto offVec2 = place(layout.attributes, stride, attributesVec2, 8, 2, GL_FLOAT, GL_FLOAT_VEC2);
  auto offFloat = place(layout.attributes, stride, attributesFloat, 4, 1, GL_FLOAT, GL_FLOAT);
  // The stride is rounded up to a multiple of 16, so the 16-byte slots stay aligned in each
  // following vertex. A stride of 52 leaves 4, gains 12 and becomes 64.
  if (stride % 16 != 0) stride += 16 - stride % 16;
  layout.stride = stride;

  // The size is in floats: stride 64 with 3 vertices is 192 bytes, or 48 floats. The zero fill
  // covers padding and missing values.
  layout.data.assign(static_cast<size_t>(stride) * layout.vertexCount / sizeof(float), 0.0f);
  write(layout, attributesVec3, offVec3, 12);
  write(layout, attributesVec4, offVec4, 16);
  write(layout, attributesIVec4, offIVec4, 16);
  write(layout, attributesVec2, offVec2, 8);
  write(layout, attributesFloat, offFloat, 4);
  return layout;
}

// Works in two passes: the first fixes offset, size and index type for each set, and the second
// copies into a buffer of the final size. The ranges keep the order of the sets, so ranges[s]
// describes indices[s].
std::vector<uint8_t> packIndices(const std::vector<std::vector<uint32_t>>& indices, int vertexCount,
                                 std::vector<IndexRange>& ranges) {
  ranges.clear();
  uint32_t offset = 0;
  for (const auto& set : indices) {
    // The width is decided per set. A largest index of 65535 still fits 16 bits, while 65536 needs
    // 32. Meshes with fewer than 65535 vertices skip the scan.
    bool wide = false;
    // An empty set stays 16-bit: it has no largest index and draws nothing.
    if (vertexCount >= 65535 && !set.empty() && *std::max_element(set.begin(), set.end()) > 65535)
      wide = true;
    // 32-bit indices need an offset that is a multiple of 4. Each set adds an even number of
    // bytes, so the remainder is 0 or 2: three 16-bit indices end at 6, and a wide set after them
    // starts at 8.
    if (wide && offset % 4 == 2) offset += 2;
    ranges.push_back(IndexRange{offset, static_cast<int32_t>(set.size()),
                                wide ? GLenum(GL_UNSIGNED_INT) : GLenum(GL_UNSIGNED_SHORT)});
    offset += static_cast<uint32_t>(set.size()) * (wide ? 4u : 2u);
  }
  std::vector<uint8_t> bytes(offset, 0);
  for (size_t s = 0; s < indices.size(); ++s) {
    uint8_t* dst = bytes.data() + ranges[s].offset;
    const auto& set = indices[s];
    if (ranges[s].type == GL_UNSIGNED_INT) {
      if (!set.empty()) std::memcpy(dst, set.data(), set.size() * 4);
    } else {
      for (size_t i = 0; i < set.size(); ++i) {
        auto low = static_cast<uint16_t>(set[i]);
        std::memcpy(dst + 2 * i, &low, 2);
      }
    }
  }
  return bytes;
}

// The product is translation * Ry * Rx * Rz * scale, so a vertex is scaled first, then turned
// about z, x and y, and moved last. Angles are in radians. With no rotation, scaling 2 and
// location (1, 0, 0), the point (1, 0, 0) ends at (3, 0, 0).
glm::mat4 modelTransform(glm::vec3 location, glm::vec3 rotation, glm::vec3 scaling) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), location);
  m = glm::rotate(m, rotation.y, glm::vec3(0, 1, 0));
  m = glm::rotate(m, rotation.x, glm::vec3(1, 0, 0));
  m = glm::rotate(m, rotation.z, glm::vec3(0, 0, 1));
  return glm::scale(m, scaling);
}

}  // namespace detail

// [SECTION] Construction, rebuild, destruction

Mesh::Mesh(const Arguments& a) {
  if (Renderer::instance == nullptr) LOG_FATAL("Cannot instantiate sre::Mesh before sre::Renderer is created.");
  // update() takes a further id, so the first mesh draws 0 here and ends up with 1. The counter
  // has 16 bits and returns to 0 after 65535.
  meshId = meshIdCount++;
  // The vertex buffer is created once and keeps its id for the life of the mesh; update() only
  // replaces its contents.
  glGenBuffers(1, &vertexBufferId);
  update(a);
  // The Renderer's list holds a plain pointer that does not keep the mesh alive, which is why the
  // destructor has to remove it.
  Renderer::instance->meshes.push_back(this);
}

// Replaces everything the mesh holds, including transform, line width and material, with what the
// arguments carry. The old size must already be taken out of meshBytes by the caller, as build()
// does, because dataSize is overwritten here.
void Mesh::update(const Arguments& a) {
  topologies = a.meshTopology;
  if (topologies.empty()) topologies.push_back(MeshTopology::Triangles);
  name = a.name;
  meshId = meshIdCount++;
  vertexCount = 0;
  dataSize = 0;
  // These objects refer to the old stride, offsets and index buffer. Keeping them would make
  // bind() draw the new data with the old layout.
  for (auto& entry : shaderToVertexArrayObject) glDeleteVertexArrays(1, &entry.second.second);
  shaderToVertexArrayObject.clear();
  attributeByName.clear();

  indices = std::move(a.indices);
  attributesFloat = std::move(a.attributesFloat);
  attributesVec2 = std::move(a.attributesVec2);
  attributesVec3 = std::move(a.attributesVec3);
  attributesVec4 = std::move(a.attributesVec4);
  attributesIVec4 = std::move(a.attributesIVec4);

  detail::VertexLayout layout =
      detail::interleave(attributesFloat, attributesVec2, attributesVec3, attributesVec4, attributesIVec4);
  stride = layout.stride;
  vertexCount = layout.vertexCount;
  attributeByName = std::move(layout.attributes);
  // The index buffer binding is part of the bound vertex array object. Unbinding first keeps
  // updateIndexBuffers() from changing an object that belongs to another mesh.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBufferId);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layout.data.size() * sizeof(float)),
               layout.data.data(), GL_STATIC_DRAW);

  // This must follow the assignment of vertexCount, which decides whether 32-bit indices are
  // considered.
  updateIndexBuffers();

  // The bounds start inverted so that the first position replaces both ends. -FLT_MAX is the
  // lowest float, whereas FLT_MIN is a small positive number. A mesh without vec3 "position" keeps
  // the inverted bounds, with min above max.
  boundsMinMax[0] = glm::vec3(FLT_MAX);
  boundsMinMax[1] = glm::vec3(-FLT_MAX);
  auto pos = attributesVec3.find("position");
  if (pos != attributesVec3.end()) {
    for (const glm::vec3& p : pos->second) {
      for (int c = 0; c < 3; ++c) {
        if (p[c] < boundsMinMax[0][c]) boundsMinMax[0][c] = p[c];
        if (p[c] > boundsMinMax[1][c]) boundsMinMax[1][c] = p[c];
      }
    }
  }

  // The statistics count the vertex buffer's bytes only.
  dataSize = stride * vertexCount;
  // meshBytes is the current total and falls again on rebuild or destruction; meshBytesAllocated
  // only grows here.
  a.renderStats.meshBytes += dataSize;
  a.renderStats.meshBytesAllocated += dataSize;

  lineWidth = a.lineWidth;
  location = a.location;
  rotation = a.rotation;
  scaling = a.scaling;
  material = a.material;
}

void Mesh::updateIndexBuffers() {
  indexRanges.clear();
  if (indices.empty()) {
    // Id 0 stands for "no index buffer": bindIndexSet() then binds 0, and a later update with
    // indices generates a fresh buffer.
    if (elementBufferId != 0) glDeleteBuffers(1, &elementBufferId);
    elementBufferId = 0;
    return;
  }
  if (elementBufferId == 0) glGenBuffers(1, &elementBufferId);
  std::vector<uint8_t> bytes = detail::packIndices(indices, vertexCount, indexRanges);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBufferId);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
}

Mesh::~Mesh() {
  Renderer* r = Renderer::instance;
  // Without a Renderer there are no statistics or mesh list to correct, and no OpenGL call is
  // made.
  if (r == nullptr) return;
  r->renderStats.meshBytes -= dataSize;
  r->renderStats.meshBytesDeallocated += dataSize;
  // The matching increment is in MeshBuilder::build(), not in the constructor, so a rebuild does
  // not count as another mesh.
  r->renderStats.meshCount--;
  r->meshes.erase(std::remove(r->meshes.begin(), r->meshes.end(), this), r->meshes.end());
  for (auto& entry : shaderToVertexArrayObject) glDeleteVertexArrays(1, &entry.second.second);
  glDeleteBuffers(1, &vertexBufferId);
  if (elementBufferId != 0) glDeleteBuffers(1, &elementBufferId);
}

// [SECTION] Queries

Mesh::MeshBuilder Mesh::create() { return MeshBuilder(); }

// The builder receives copies of the attributes and indices, so the mesh stays unchanged until
// build() is called. The copied names are also the ones the builder will accept for replacement.
Mesh::MeshBuilder Mesh::update() {
  MeshBuilder b;
  b.updateMesh = this;
  b.attributesFloat = attributesFloat;
  b.attributesVec2 = attributesVec2;
  b.attributesVec3 = attributesVec3;
  b.attributesVec4 = attributesVec4;
  b.attributesIVec4 = attributesIVec4;
  b.indices = indices;
  b.meshTopology = topologies;
  return b;
}

// An existing but empty set gives 0, while -1 means that the set does not exist. In a mesh without
// indices, even set 0 gives -1.
int Mesh::getIndicesSize(int indexSet) const {
  if (indexSet < 0 || indexSet >= static_cast<int>(indices.size())) {
    LOG_ERROR("Indexset %i out of bounds.", indexSet);
    return -1;
  }
  return static_cast<int>(indices[indexSet].size());
}

namespace {
template <typename T>
std::vector<T> copyOf(const std::map<std::string, std::vector<T>>& m, const char* name) {
  // A missing name, or one stored under another value type, gives an empty vector. The result is a
  // copy, so changing it leaves the mesh as it is.
  auto it = m.find(name);
  return it == m.end() ? std::vector<T>() : it->second;
}
}  // namespace

std::vector<glm::vec3> Mesh::getPositions() const { return copyOf(attributesVec3, "position"); }
std::vector<glm::vec3> Mesh::getNormals() const { return copyOf(attributesVec3, "normal"); }
std::vector<glm::vec4> Mesh::getUVs() const { return copyOf(attributesVec4, "uv"); }
std::vector<glm::vec4> Mesh::getColors() const { return copyOf(attributesVec4, "vertex_color"); }
std::vector<glm::vec4> Mesh::getTangents() const { return copyOf(attributesVec4, "tangent"); }
std::vector<float> Mesh::getParticleSizes() const { return copyOf(attributesFloat, "particleSize"); }

std::vector<std::string> Mesh::getAttributeNames() const {
  std::vector<std::string> names;
  for (const auto& entry : attributeByName) names.push_back(entry.first);
  return names;
}

// Gives the OpenGL component type and the component count: a vec3 returns GL_FLOAT and 3. An
// unknown name returns -1 for both.
std::pair<int, int> Mesh::getType(const std::string& attributeName) const {
  auto it = attributeByName.find(attributeName);
  if (it == attributeByName.end()) return {-1, -1};
  return {static_cast<int>(it->second.dataType), it->second.elementCount};
}

// Degrees are stored as radians, as modelTransform() needs them: 90 becomes about 1.5708.
void Mesh::setRotation(glm::vec3 rotationDegrees) { rotation = rotationDegrees * 0.017453292f; }

}  // namespace sre

namespace sre {

// [SECTION] Binding and drawing

void Mesh::bind(Shader* shader) {
  auto it = shaderToVertexArrayObject.find(shader->shaderProgramId);
  // The program id finds the entry, and the unique id tells whether it was set up for this very
  // shader. If the unique ids differ, attribute locations may differ too, so the pointers are set
  // again.
  if (it != shaderToVertexArrayObject.end() && it->second.first == shader->shaderUniqueId) {
    glBindVertexArray(it->second.second);
    glLineWidth(lineWidth);
    return;
  }
  GLuint vao = 0;
  // An outdated entry keeps its vertex array object and has it reconfigured, so no second object
  // is generated for the same program id.
  if (it != shaderToVertexArrayObject.end())
    vao = it->second.second;
  else
    glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  setVertexAttributePointers(shader);
  shaderToVertexArrayObject[shader->shaderProgramId] = {shader->shaderUniqueId, vao};
  // The index buffer must be bound while this object is bound, since it records that binding. The
  // early return above relies on this and binds no index buffer.
  bindIndexSet();
  // Line width is not part of the vertex array object, so both paths set it.
  glLineWidth(lineWidth);
}

void Mesh::bindIndexSet() { glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBufferId); }

void Mesh::setVertexAttributePointers(Shader* shader) {
  // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
  // this has to come before the loop.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBufferId);
  for (const auto& [attributeName, attribute] : shader->attributes) {
    auto found = attributeByName.find(attributeName);
    bool fits = false;
    if (found != attributeByName.end() && attribute.arraySize == 1) {
      auto meshType = static_cast<int32_t>(found->second.attributeType);
      int32_t t = attribute.type;
      bool floatVector = t >= GL_FLOAT_VEC2 && t <= GL_FLOAT_VEC4;
      bool intVector = t >= GL_INT_VEC2 && t <= GL_INT_VEC4;
      // The same type fits, and so does a shader vector with more components than the mesh
      // supplies: a mesh vec3 feeds a shader vec4, with OpenGL filling w with 1. A mesh vec4 does
      // not fit a shader vec3 and falls through to the constant value.
      fits = t == meshType || ((floatVector || intVector) && t >= meshType);
    }
    auto location = static_cast<GLuint>(attribute.location);
    if (fits) {
      const detail::AttributeDescriptor& d = found->second;
      glEnableVertexAttribArray(location);
      const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(d.offset));
      if (attribute.type >= GL_INT_VEC2 && attribute.type <= GL_INT_VEC4)
        glVertexAttribIPointer(location, d.elementCount, d.dataType, stride, offset);
      else
        glVertexAttribPointer(location, d.elementCount, d.dataType, GL_FALSE, stride, offset);
      continue;
    }
    if (attribute.arraySize != 1) {
      std::fputs("assertion `shaderAttribute.second.arraySize == 1' failed", stderr);
      logAssert(__func__, __FILE__, __LINE__);  // Constant vertex attributes not supported as arrays
    }
    // With its array disabled, an attribute takes one constant value for all vertices, set to zero
    // below. The shader can therefore run on a mesh that lacks the attribute.
    glDisableVertexAttribArray(location);
    static const float zeros[4] = {0, 0, 0, 0};
    static const GLint izeros[4] = {0, 0, 0, 0};
    switch (attribute.type) {
      case GL_FLOAT: glVertexAttrib1fv(location, zeros); break;
      case GL_FLOAT_VEC2: glVertexAttrib2fv(location, zeros); break;
      case GL_FLOAT_VEC3: glVertexAttrib3fv(location, zeros); break;
      case GL_FLOAT_VEC4: glVertexAttrib4fv(location, zeros); break;
      case GL_INT_VEC4: glVertexAttribI4iv(location, izeros); break;
      default: LOG_ERROR("Unhandled attribute type: %i", attribute.type); break;
    }
  }
}

void Mesh::draw(RenderPass& renderPass) {
  // This works only while a shared_ptr owns the mesh, which build() arranges.
  std::shared_ptr<Mesh> self = shared_from_this();
  renderPass.draw(self, detail::modelTransform(location, rotation, scaling), material);
}

}  // namespace sre
