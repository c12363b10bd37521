// Ready-made shapes for the mesh builder: cube, quad, sphere, torus, wire cube, wire plane.
#include <cmath>
#include <sstream>

#include <glm/gtc/constants.hpp>

#include "sre/Log.hpp"
#include "sre/Mesh.hpp"

namespace sre {

using MeshBuilder = Mesh::MeshBuilder;

namespace {

// Floats print in the stream's default notation with two significant digits.
std::ostringstream nameStream() {
  std::ostringstream s;
  // Two significant digits keep names short: 0.25 prints as 0.25, 1.234 as 1.2, and 123 as
  // 1.2e+02. Integers put into the same stream are not affected.
  s.precision(2);
  return s;
}

// Grid (rows + 1) x (columns + 1) joined into triangles six corners a quad, rows x (columns + 1) quads.
template <typename F>
void gridTriangles(int rows, int columns, F&& corner) {
  for (int i = 0; i < rows; ++i) {
    // The loop includes j == columns, where jn wraps to 0. With columns = 4 the last quad joins
    // column 4 to column 0. The sphere and torus grids repeat column 0 as their last column, so
    // there that quad has practically no area.
    for (int j = 0; j <= columns; ++j) {
      int jn = (j + 1) % (columns + 1);
      // Both triangles share the diagonal (i, j) to (i + 1, jn) and wind the same way. Swapping
      // corners in just one of them would turn half of the surface inside out.
      corner(i, j), corner(i + 1, jn), corner(i, jn);
      corner(i, j), corner(i + 1, j), corner(i + 1, jn);
    }
  }
}

// Every pair (p, q), q < p, no farther apart than the limit: p then q.
std::vector<uint32_t> edgesByDistance(const std::vector<glm::vec3>& points, float limit) {
  // Each pair is tested once, so n points cost n * (n - 1) / 2 distance checks and no edge appears
  // twice. An empty or single-point list gives no indices.
  std::vector<uint32_t> idx;
  for (uint32_t p = 1; p < points.size(); ++p)
    for (uint32_t q = 0; q < p; ++q)
      if (glm::length(points[p] - points[q]) <= limit) idx.insert(idx.end(), {p, q});
  return idx;
}

}  // namespace

// s is half the side: corners lie at -s and s, so withQuad(1) is 2 units wide. For positive s both
// triangles run counter-clockwise seen from +z, in agreement with the normal.
MeshBuilder& MeshBuilder::withQuad(float s) {
  std::vector<glm::vec3> positions{{s, -s, 0}, {s, s, 0}, {-s, -s, 0}, {-s, s, 0}};
  std::vector<glm::vec3> normals(4, glm::vec3(0, 0, 1));
  std::vector<glm::vec4> uvs{{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}};
  std::vector<glm::vec4> tangents(4, glm::vec4(1, 0, 0, 1));
  withPositions(positions).withNormals(normals).withUVs(uvs).withTangents(tangents);
  withIndices(std::vector<uint32_t>{0, 1, 2, 2, 1, 3}, MeshTopology::Triangles, 0);
  // A name already in the builder is kept; the generated one only fills an empty name. The other
  // generators follow the same rule.
  if (name.empty()) {
    auto n = nameStream();
    n << "SRE Quad " << s;
    name = n.str();
  }
  return *this;
}

MeshBuilder& MeshBuilder::withCube(float s) {
  const glm::vec3 normal[6] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  // Each tangent points along its face's edge in the direction in which u grows, so tangents,
  // corner order and the uv table must change together.
  const glm::vec4 tangent[6] = {{1, 0, 0, 1}, {0, 0, -1, 1}, {-1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
  // Corners are listed counter-clockwise seen from outside (for positive s), in the same order as
  // the uv table below.
  const glm::vec3 corner[6][4] = {
      {{s, s, s}, {-s, s, s}, {-s, -s, s}, {s, -s, s}},
      {{s, s, -s}, {s, s, s}, {s, -s, s}, {s, -s, -s}},
      {{-s, s, -s}, {s, s, -s}, {s, -s, -s}, {-s, -s, -s}},
      {{-s, s, s}, {-s, s, -s}, {-s, -s, -s}, {-s, -s, s}},
      {{s, s, -s}, {-s, s, -s}, {-s, s, s}, {s, s, s}},
      {{s, -s, s}, {-s, -s, s}, {-s, -s, -s}, {s, -s, -s}},
  };
  const glm::vec4 uv[4] = {{1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}};
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec4> uvs, tangents;
  std::vector<uint32_t> idx;
  // Each face gets its own four vertices, 24 in all, because a cube corner needs a different
  // normal, tangent and uv on each of the three faces it touches.
  for (uint32_t f = 0; f < 6; ++f) {
    for (int c = 0; c < 4; ++c) {
      positions.push_back(corner[f][c]);
      normals.push_back(normal[f]);
      uvs.push_back(uv[c]);
      tangents.push_back(tangent[f]);
    }
    // Vertices of face f start at 4 * f. Face 1 therefore adds 4, 5, 6 and 4, 6, 7, two triangles
    // over its four corners.
    idx.insert(idx.end(), {4 * f, 4 * f + 1, 4 * f + 2, 4 * f, 4 * f + 2, 4 * f + 3});
  }
  withPositions(positions).withNormals(normals).withUVs(uvs).withTangents(tangents);
  withIndices(idx, MeshTopology::Triangles, 0);
  if (name.empty()) {
    auto n = nameStream();
    n << "SRE Cube " << s;
    name = n.str();
  }
  return *this;
}

MeshBuilder& MeshBuilder::withSphere(int stacks, int slices, float radius) {
  // Bad counts leave the builder untouched. The check also guards the divisions by stacks and
  // slices below.
  if (stacks < 1 || slices < 1 || stacks > 255 || slices > 255) {
    LOG_ERROR("Sphere needs 1 to 255 stacks and slices (got %i and %i).", stacks, slices);
    return *this;
  }
  const double pi = glm::pi<double>();
  // One column more than there are slices: the first and last lie at the same place but carry u =
  // 1 and u = 0, so a texture can run once round without jumping back.
  int columns = slices + 1;
  std::vector<glm::vec3> gridPos, gridNormal;
  std::vector<glm::vec4> gridTangent, gridUv;
  for (int i = 0; i <= stacks; ++i) {
    for (int k = 0; k <= slices; ++k) {
      // c is the latitude, from -pi/2 at the bottom pole to pi/2 at the top, and o the longitude.
      // With stacks = 2 the three rows have y = -radius, 0 and radius.
      double c = i * (pi / stacks) - pi / 2;
      double o = k * (2 * pi / slices);
      glm::dvec3 normal = glm::normalize(glm::dvec3(std::cos(o) * std::cos(c), std::sin(c), std::sin(o) * std::cos(c)));
      gridNormal.emplace_back(normal);
      gridPos.emplace_back(normal * static_cast<double>(radius));
      // The tangent is the horizontal direction a quarter turn ahead of o. It does not depend on
      // latitude, so it stays defined at the poles, where the circle round the axis shrinks to a
      // point.
      glm::dvec3 t = glm::normalize(glm::dvec3(std::cos(o + pi / 2), 0, std::sin(o + pi / 2)));
      gridTangent.emplace_back(glm::vec3(t), 1.0f);
      gridUv.emplace_back(1.0f - static_cast<float>(k) / slices, static_cast<float>(i) / stacks, 0, 0);
    }
  }
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec4> tangents, uvs;
  // Grid points are copied out per triangle corner and no index list is made. stacks = 2 and
  // slices = 4 give 2 * 5 * 6 = 60 vertices.
  gridTriangles(stacks, slices, [&](int i, int k) {
    int g = i * columns + k;
    positions.push_back(gridPos[g]);
    normals.push_back(gridNormal[g]);
    tangents.push_back(gridTangent[g]);
    uvs.push_back(gridUv[g]);
  });
  withPositions(positions).withNormals(normals).withTangents(tangents).withUVs(uvs);
  withMeshTopology(MeshTopology::Triangles);
  if (name.empty()) {
    auto n = nameStream();
    n << "SRE Sphere " << stacks << "-" << slices << "-" << radius;
    name = n.str();
  }
  return *this;
}

MeshBuilder& MeshBuilder::withTorus(int n, int m, float R, float r) {
  if (n < 1 || m < 1 || n > 255 || m > 255) {
    LOG_ERROR("Torus needs 1 to 255 ring and tube segments (got %i and %i).", n, m);
    return *this;
  }
  const float twoPi = 6.2831855f;
  std::vector<glm::vec3> gridPos, gridNormal;
  std::vector<glm::vec4> gridTangent, gridUv;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= m; ++j) {
      float a = i * twoPi / n;
      float b = j * twoPi / m;
      // a runs round the ring in the xy plane and b round the tube. With R = 2 and r = 0.5, at a =
      // 0 the tube reaches from x = 1.5 (b = pi) to x = 2.5 (b = 0).
      gridPos.emplace_back(std::cos(a) * (R + r * std::cos(b)), std::sin(a) * (R + r * std::cos(b)), r * std::sin(b));
      // This is the offset from the tube's centre line, without R. Its length is that of r, so r
      // must not be zero or there is no direction to normalize.
      gridNormal.push_back(glm::normalize(glm::vec3(std::cos(a) * r * std::cos(b), std::sin(a) * r * std::cos(b), r * std::sin(b))));
      double ad = static_cast<double>(a) + glm::pi<double>() / 2;
      gridTangent.emplace_back(glm::vec3(glm::normalize(glm::dvec3(std::cos(ad), std::sin(ad), 0))), 1.0f);
      gridUv.emplace_back(1.0f - static_cast<float>(i) / n, static_cast<float>(j) / m, 0, 0);
    }
  }
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec4> tangents, uvs;
  gridTriangles(n, m, [&](int i, int j) {
    // Rows of the grid hold m + 1 points, the repeated seam point included, so the row stride is m
    // + 1 and not m.
    int g = i * (m + 1) + j;
    positions.push_back(gridPos[g]);
    normals.push_back(gridNormal[g]);
    tangents.push_back(gridTangent[g]);
    uvs.push_back(gridUv[g]);
  });
  withPositions(positions).withNormals(normals).withTangents(tangents).withUVs(uvs);
  withMeshTopology(MeshTopology::Triangles);
  if (name.empty()) {
    auto s = nameStream();
    s << "SRE Torus " << n << "-" << m << "-" << R << "-" << r;
    name = s.str();
  }
  return *this;
}

MeshBuilder& MeshBuilder::withWireCube(float s) {
  std::vector<glm::vec3> corners{{s, s, s},   {-s, s, s},   {-s, -s, s},  {s, -s, s},
                                 {s, s, -s},  {-s, s, -s},  {-s, -s, -s}, {s, -s, -s}};
  withPositions(corners);
  // Edges are 2 * s long and face diagonals about 2.83 * s, so for positive s a limit of 2.1 * s
  // picks exactly the 12 edges, or 24 indices.
  withIndices(edgesByDistance(corners, s * 2.1f), MeshTopology::Lines, 0);
  if (name.empty()) {
    auto n = nameStream();
    n << "SRE WireCube " << s;
    name = n.str();
  }
  return *this;
}

MeshBuilder& MeshBuilder::withWirePlane(int k, float s) {
  if (k < 1) {
    LOG_ERROR("Wire plane needs at least one interval (got %i).", k);
    return *this;
  }
  // k intervals need k + 1 points a side: k = 4 and s = 1 give a step of 0.5 and 25 points.
  float step = (s + s) / k;
  std::vector<glm::vec3> points;
  float x = -s;
  for (int i = 0; i <= k; ++i) {
    float z = -s;
    for (int j = 0; j <= k; ++j) {
      points.emplace_back(x, 0, z);
      z += step;
    }
    x += step;
  }
  withPositions(points);
  // The limit lies between the step and the cell diagonal (1.41 steps), leaving room for rounding
  // in the summed coordinates. All pairs are compared, so the cost climbs steeply: k = 100 means
  // 10201 points and about 52 million checks.
  withIndices(edgesByDistance(points, step * 1.1f), MeshTopology::Lines, 0);
  if (name.empty()) {
    auto n = nameStream();
    n << "SRE Wire Plane, with " << k << " intervals";
    name = n.str();
  }
  return *this;
}

}  // namespace sre
