// Mesh builder: setters, computed normals and tangents, build and rebuild.
#include <cmath>

#include "sre/Log.hpp"
#include "sre/Mesh.hpp"
#include "sre/Renderer.hpp"

namespace sre {

namespace {

// Sets the attribute; on a builder that updates a mesh only an existing name may be replaced.
template <typename T>
void setAttribute(std::map<std::string, std::vector<T>>& map, bool updating, std::string name,
                  const std::vector<T>& values, const char* kind) {
  // The check looks in the map of one value type, so replacing a vec4 "uv" with vec3 data is
  // refused as well. A refused call is logged and leaves the builder unchanged.
  if (updating && map.count(name) == 0) {
    LOG_ERROR("Cannot change mesh structure. %s dis not exist in the original mesh as a %s.", name.c_str(),
              kind);
    return;
  }
  map[std::move(name)] = values;
}

}  // namespace

// [SECTION] Setters

using MeshBuilder = Mesh::MeshBuilder;

// The element type picks the overload and the map, and with it the slot size and OpenGL type that
// interleave() later assigns. A second call with the same name replaces the first values.
MeshBuilder& MeshBuilder::withAttribute(std::string n, const std::vector<float>& v) {
  setAttribute(attributesFloat, updateMesh != nullptr, std::move(n), v, "float");
  return *this;
}
MeshBuilder& MeshBuilder::withAttribute(std::string n, const std::vector<glm::vec2>& v) {
  setAttribute(attributesVec2, updateMesh != nullptr, std::move(n), v, "vec2");
  return *this;
}
MeshBuilder& MeshBuilder::withAttribute(std::string n, const std::vector<glm::vec3>& v) {
  setAttribute(attributesVec3, updateMesh != nullptr, std::move(n), v, "vec3");
  return *this;
}
MeshBuilder& MeshBuilder::withAttribute(std::string n, const std::vector<glm::vec4>& v) {
  setAttribute(attributesVec4, updateMesh != nullptr, std::move(n), v, "vec4");
  return *this;
}
MeshBuilder& MeshBuilder::withAttribute(std::string n, const std::vector<glm::ivec4>& v) {
  setAttribute(attributesIVec4, updateMesh != nullptr, std::move(n), v, "ivec4");
  return *this;
}
MeshBuilder& MeshBuilder::withPositions(const std::vector<glm::vec3>& v) { return withAttribute("position", v); }
MeshBuilder& MeshBuilder::withNormals(const std::vector<glm::vec3>& v) { return withAttribute("normal", v); }
MeshBuilder& MeshBuilder::withUVs(const std::vector<glm::vec4>& v) { return withAttribute("uv", v); }
MeshBuilder& MeshBuilder::withColors(const std::vector<glm::vec4>& v) { return withAttribute("vertex_color", v); }
MeshBuilder& MeshBuilder::withTangents(const std::vector<glm::vec4>& v) { return withAttribute("tangent", v); }
MeshBuilder& MeshBuilder::withParticleSizes(const std::vector<float>& v) {
  return withAttribute("particleSize", v);
}

// Sets up to indexSet are created as needed. Using set 2 on an empty builder also creates empty
// sets 0 and 1 with topology value 0. This keeps a topology entry for each index set, which
// triangles() relies on. A negative set is logged and ignored.
MeshBuilder& MeshBuilder::withIndices(const std::vector<uint32_t>& idx, MeshTopology topology, int indexSet) {
  if (indexSet < 0) {
    LOG_ERROR("Index set %i is negative.", indexSet);
    return *this;
  }
  while (static_cast<int>(indices.size()) <= indexSet) indices.emplace_back();
  while (static_cast<int>(meshTopology.size()) <= indexSet) meshTopology.push_back(static_cast<MeshTopology>(0));
  indices[indexSet] = idx;
  meshTopology[indexSet] = topology;
  return *this;
}

// The indices are widened to 32 bits for storage; packIndices() chooses the width used in the
// buffer.
MeshBuilder& MeshBuilder::withIndices(const std::vector<uint16_t>& idx, MeshTopology topology, int indexSet) {
  return withIndices(std::vector<uint32_t>(idx.begin(), idx.end()), topology, indexSet);
}

// Only the topology of set 0 changes. It is also the one triangles() reads when there are no
// indices.
MeshBuilder& MeshBuilder::withMeshTopology(MeshTopology topology) {
  if (meshTopology.empty())
    meshTopology.push_back(topology);
  else
    meshTopology[0] = topology;
  return *this;
}

MeshBuilder& MeshBuilder::withLineWidth(float width) {
  lineWidth = width;
  return *this;
}
MeshBuilder& MeshBuilder::withLocation(glm::vec3 l) {
  location = l;
  return *this;
}
// Takes degrees and keeps radians, so 180 is stored as about 3.14159.
MeshBuilder& MeshBuilder::withRotation(glm::vec3 rotationDegrees) {
  rotation = rotationDegrees * 0.017453292f;
  return *this;
}
MeshBuilder& MeshBuilder::withScaling(glm::vec3 s) {
  scaling = s;
  return *this;
}
MeshBuilder& MeshBuilder::withScaling(float s) {
  scaling = glm::vec3(s);
  return *this;
}
MeshBuilder& MeshBuilder::withMaterial(std::shared_ptr<Material> m) {
  material = std::move(m);
  return *this;
}
MeshBuilder& MeshBuilder::withName(const std::string& n) {
  name = n;
  return *this;
}
MeshBuilder& MeshBuilder::withRecomputeNormals(bool enabled) {
  recomputeNormals = enabled;
  return *this;
}
MeshBuilder& MeshBuilder::withRecomputeTangents(bool enabled) {
  recomputeTangents = enabled;
  return *this;
}

// [SECTION] Build

std::shared_ptr<Mesh> MeshBuilder::build() {
  if (name.empty()) name = "Unnamed Mesh";
  // Normals come before tangents, because the tangent step picks up the "normal" attribute written
  // here. The result goes through withAttribute(), so when updating a mesh that has no vec3
  // "normal" it is refused with an error.
  if (recomputeNormals) {
    auto normals = computeNormals();
    if (!normals.empty()) withAttribute("normal", normals);
  }
  if (recomputeTangents) {
    auto it = attributesVec3.find("normal");
    // Without stored normals they are computed for this step alone and are not added to the mesh.
    std::vector<glm::vec3> normals = it != attributesVec3.end() ? it->second : computeNormals();
    auto tangents = computeTangents(normals);
    if (!tangents.empty()) withAttribute("tangent", tangents);
  }
  if (Renderer::instance == nullptr) LOG_FATAL("Cannot instantiate sre::Mesh before sre::Renderer is created.");
  // A reference is taken so that the changes here and in Mesh::update() reach the Renderer's own
  // counters.
  RenderStats& stats = Renderer::instance->renderStats;
  Mesh::Arguments a{attributesVec3, attributesVec4, attributesIVec4, attributesFloat, attributesVec2, indices,
                    meshTopology,   name,           stats,           lineWidth,       location,       rotation,
                    scaling,        material};
  if (updateMesh == nullptr) {
    // Ownership by a shared_ptr from the start is what makes shared_from_this() work in
    // Mesh::draw() and in a later rebuild.
    std::shared_ptr<Mesh> mesh(new Mesh(a));
    stats.meshCount++;
    return mesh;
  }
  // The builder holds only a plain pointer to the mesh, so the mesh must still be alive when
  // build() is called.
  std::shared_ptr<Mesh> mesh = updateMesh->shared_from_this();
  // The old size is subtracted before update() overwrites dataSize and adds the new one. Going
  // from 192 to 256 bytes, meshBytes drops by 192 and rises by 256, a net gain of 64.
  stats.meshBytes -= mesh->dataSize;
  mesh->update(a);
  // After an update the builder is used up: its attributes and indices are gone, and a further
  // build() would leave the mesh without them. Start again from Mesh::update() for another change.
  attributesFloat.clear();
  attributesVec2.clear();
  attributesVec3.clear();
  attributesVec4.clear();
  attributesIVec4.clear();
  indices.clear();
  return mesh;
}

// [SECTION] Normals and tangents

bool MeshBuilder::triangles(std::vector<uint32_t>& corners) const {
  // Without indices, each three positions in order form a triangle and leftovers are dropped: 7
  // positions give (0, 1, 2) and (3, 4, 5). The lookup with at() throws if "position" is missing,
  // so callers check for it first.
  if (indices.empty()) {
    if (meshTopology.empty() || meshTopology[0] != MeshTopology::Triangles) return false;
    size_t n = attributesVec3.at("position").size();
    for (size_t i = 0; i + 2 < n; i += 3) corners.insert(corners.end(), {uint32_t(i), uint32_t(i + 1), uint32_t(i + 2)});
    return true;
  }
  for (size_t s = 0; s < indices.size(); ++s) {
    // A single set of another topology rejects the whole mesh. Corners from earlier sets may
    // already have been added, so the output is meaningful only when the result is true.
    if (meshTopology[s] != MeshTopology::Triangles) return false;
    const auto& set = indices[s];
    // Writing the test as i + 2 < size avoids size - 2, which would wrap to a huge unsigned number
    // for sets with fewer than two indices.
    for (size_t i = 0; i + 2 < set.size(); i += 3) corners.insert(corners.end(), {set[i], set[i + 1], set[i + 2]});
  }
  return true;
}

// Each vertex normal is the sum of the normals of the triangles that share it, weighted by the
// triangle's angle at that vertex and then normalized. An empty result means that "position" is
// missing or the topology is unsuitable, and build() then leaves the "normal" attribute alone.
std::vector<glm::vec3> MeshBuilder::computeNormals() {
  auto pos = attributesVec3.find("position");
  if (pos == attributesVec3.end()) {
    LOG_WARNING("Cannot find vertex attribute position (vec3) for recomputeNormals()");
    return {};
  }
  const auto& p = pos->second;
  std::vector<uint32_t> corners;
  if (!triangles(corners)) {
    LOG_WARNING("Cannot only triangles supported for recomputeNormals()");
    return {};
  }
  std::vector<glm::vec3> normals(p.size(), glm::vec3(0));
  for (size_t t = 0; t + 2 < corners.size(); t += 3) {
    uint32_t a = corners[t], b = corners[t + 1], c = corners[t + 2];
    if (a >= p.size() || b >= p.size() || c >= p.size()) continue;  // an index outside the positions
    glm::vec3 u1 = glm::normalize(p[b] - p[a]);
    glm::vec3 u2 = glm::normalize(p[c] - p[a]);
    // The direction follows the corner order: seen from the side the normal points to, a, b and c
    // run counterclockwise. Swapping two corners flips it.
    glm::vec3 n = glm::normalize(glm::cross(u1, u2));
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    float alpha = std::acos(glm::clamp(glm::dot(u2, u1), -1.0f, 1.0f));
    glm::vec3 u3 = glm::normalize(p[c] - p[b]);
    // u1 points into b and u3 out of it, so acos gives the outer angle and pi minus it the inner
    // one. For a (0, 0, 0), b (1, 0, 0) and c (0, 1, 0), alpha is 90 degrees, the outer angle at b
    // is 135, and beta and gamma are 45 each.
    float beta = 3.1415927f - std::acos(glm::clamp(glm::dot(u3, u1), -1.0f, 1.0f));
    float gamma = 3.1415927f - alpha - beta;
    // Weighting by angle makes the result independent of how a flat face is split. A square's
    // corner cut by the diagonal adds 45 + 45 degrees, the same as an uncut corner with 90.
    normals[a] += n * alpha;
    normals[b] += n * beta;
    normals[c] += n * gamma;
  }
  for (auto& n : normals) n = glm::normalize(n);
  return normals;
}

// Finds, for each triangle, the directions in which u and v grow, sums them per vertex, and then
// makes the u direction perpendicular to the normal. The normals are expected in the same order as
// the positions.
std::vector<glm::vec4> MeshBuilder::computeTangents(const std::vector<glm::vec3>& normals) {
  auto pos = attributesVec3.find("position");
  if (pos == attributesVec3.end()) {
    LOG_WARNING("Cannot find vertex attribute position (vec3) required for recomputeNormals()");
    return {};
  }
  auto uvIt = attributesVec4.find("uv");
  if (uvIt == attributesVec4.end()) {
    LOG_WARNING("Cannot find vertex attribute uv (vec4) required for recomputeNormals()");
    return {};
  }
  const auto& p = pos->second;
  const auto& uv = uvIt->second;
  std::vector<uint32_t> corners;
  if (!triangles(corners)) {
    LOG_WARNING("Cannot only triangles supported for recomputeTangents()");
    return {};
  }
  std::vector<glm::vec3> tan1(p.size(), glm::vec3(0)), tan2(p.size(), glm::vec3(0));
  for (size_t t = 0; t + 2 < corners.size(); t += 3) {
    uint32_t a = corners[t], b = corners[t + 1], c = corners[t + 2];
    // A triangle is left out if a corner has no position or no uv, so a shorter uv array does not
    // cause reads past its end.
    if (a >= p.size() || b >= p.size() || c >= p.size() || a >= uv.size() || b >= uv.size() || c >= uv.size())
      continue;
    glm::vec3 e1 = p[b] - p[a], e2 = p[c] - p[a];
    float s1 = uv[b].x - uv[a].x, s2 = uv[c].x - uv[a].x;
    float t1 = uv[b].y - uv[a].y, t2 = uv[c].y - uv[a].y;
    // This is the inverse determinant of the two uv edges, used to solve for both directions. With
    // uvs (0, 0), (1, 0) and (0, 1) the determinant is 1 * 1 - 0 * 0 = 1, so sdir equals e1 and
    // tdir equals e2.
    float r = 1.0f / (s1 * t2 - s2 * t1);
    glm::vec3 sdir = (t2 * e1 - t1 * e2) * r;
    glm::vec3 tdir = (s1 * e2 - s2 * e1) * r;
    tan1[a] += sdir, tan1[b] += sdir, tan1[c] += sdir;
    tan2[a] += tdir, tan2[b] += tdir, tan2[c] += tdir;
  }
  // Vertices without a matching normal keep a zero tangent.
  std::vector<glm::vec4> tangents(p.size(), glm::vec4(0));
  for (size_t i = 0; i < p.size() && i < normals.size(); ++i) {
    const glm::vec3& n = normals[i];
    // Removing the part along the normal leaves a tangent in the surface plane: with n (0, 0, 1)
    // and a sum of (1, 0, 1), the result is (1, 0, 0).
    glm::vec3 t = glm::normalize(tan1[i] - n * glm::dot(n, tan1[i]));
    // w stores the handedness, so the second direction can be rebuilt as cross(n, t) * w. With n
    // (0, 0, 1), tan1 (1, 0, 0) and tan2 (0, 1, 0) it is 1; mirrored uvs with tan2 (0, -1, 0) give
    // -1.
    float w = glm::dot(glm::cross(n, tan1[i]), tan2[i]) < 0.0f ? -1.0f : 1.0f;
    tangents[i] = glm::vec4(t, w);
  }
  return tangents;
}

}  // namespace sre
