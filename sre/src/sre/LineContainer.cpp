/*
 * Collects line vertices into groups that share colour, width and topology, and draws each group
 * as one mesh. The member lists run in parallel, one index per group, so they must grow and be
 * cleared together. add only stores vertices and marks the group as changed; draw builds the mesh
 * for marked groups and reuses it in later frames.
 */
#include "sre/LineContainer.hpp"

#include <cstdio>

#include "sre/Log.hpp"
#include "sre/Material.hpp"
#include "sre/RenderPass.hpp"
#include "sre/Shader.hpp"

namespace sre {

void LineContainer::add(const std::vector<glm::vec3>& vertices, const Color& color, const float& lineWidth,
                        const MeshTopology& topology) {
  SRE_ASSERT(m_colors.size() == m_topologies.size());
  SRE_ASSERT(m_colors.size() == m_lineWidths.size());
  SRE_ASSERT(m_colors.size() == m_status.size());
  SRE_ASSERT(m_colors.size() <= m_vertices.size());
  bool matched = false;
  for (size_t j = 0; j < m_colors.size(); ++j) {
    // The match is exact, also for the float width: 1.0 and 1.001 make two groups, each with its
    // own material and mesh.
    if (m_colors[j] == color && m_topologies[j] == topology && m_lineWidths[j] == lineWidth) {
      m_status[j] = 1;
      m_vertices[j].insert(m_vertices[j].end(), vertices.begin(), vertices.end());
      matched = true;
    }
  }
  if (matched) return;
  size_t i = m_colors.size();
  m_colors.push_back(color);
  std::shared_ptr<Material> material = Shader::getUnlit()->createMaterial();
  material->setColor(color);
  m_materials.push_back(material);
  m_lineWidths.push_back(lineWidth);
  m_topologies.push_back(topology);
  m_status.push_back(1);
  m_meshes.emplace_back();
  // Vertex lists outlive clear(), so there may be more of them than groups. After three groups and
  // a clear, the next group has i = 0 with three lists present and refills list 0; a list is added
  // only when none is left over.
  if (m_vertices.size() == i) m_vertices.emplace_back();
  SRE_ASSERT(i < m_vertices.size());
  m_vertices[i].assign(vertices.begin(), vertices.end());
}

void LineContainer::clear() {
  m_colors.clear();
  m_materials.clear();
  m_lineWidths.clear();
  m_topologies.clear();
  m_meshes.clear();
  m_status.clear();
  // Emptied but kept, so that their memory can be used again by later groups.
  for (auto& list : m_vertices) list.clear();
}

void LineContainer::draw(RenderPass& renderPass, glm::vec3 offset) {
  SRE_ASSERT(m_colors.size() == m_status.size());
  SRE_ASSERT(m_colors.size() == m_meshes.size());
  SRE_ASSERT(m_colors.size() == m_materials.size());
  SRE_ASSERT(m_colors.size() == m_lineWidths.size());
  SRE_ASSERT(m_colors.size() == m_topologies.size());
  SRE_ASSERT(m_colors.size() <= m_vertices.size());
  for (size_t j = 0; j < m_colors.size(); ++j) {
    // A new group starts with status 1, so its empty mesh slot is filled before the calls below
    // use it.
    if (m_status[j] == 1) {
      m_meshes[j] = Mesh::create()
                        .withMaterial(m_materials[j])
                        .withLineWidth(m_lineWidths[j])
                        .withMeshTopology(m_topologies[j])
                        .withPositions(m_vertices[j])
                        .build();
      m_status[j] = 0;
    }
    m_meshes[j]->setLocation(offset);
    m_meshes[j]->draw(renderPass);
  }
}

}  // namespace sre
