// Coloured world-space geometry (line segments) drawn as one unlit mesh per distinct colour, line
// width and topology; entries changed since the last draw are rebuilt at the next draw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "sre/Color.hpp"
#include "sre/Mesh.hpp"

namespace sre {

class Material;
class RenderPass;

class LineContainer {
 public:
  // Appends the vertices to every entry of that colour, width and topology, or makes a new entry.
  void add(const std::vector<glm::vec3>& vertices, const Color& color, const float& lineWidth,
           const MeshTopology& topology);
  // Drops every entry; the vertex lists keep their slots and storage.
  void clear();
  // Builds the meshes of changed entries and queues every entry's mesh into the pass, shifted by
  // the offset.
  void draw(RenderPass& renderPass, glm::vec3 offset = glm::vec3(0.0f));

 private:
  std::vector<Color> m_colors;
  std::vector<std::shared_ptr<Material>> m_materials;
  std::vector<MeshTopology> m_topologies;
  std::vector<float> m_lineWidths;
  std::vector<std::vector<glm::vec3>> m_vertices;
  std::vector<std::shared_ptr<Mesh>> m_meshes;
  std::vector<int32_t> m_status;  // 1: changed since the last draw
};

}  // namespace sre
