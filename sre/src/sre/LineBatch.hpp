// Smallest line drawing the renderer needs before meshes and shaders exist as resources: one
// unlit program, one vertex buffer of segment end points, one colour.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace sre::detail {

class LineBatch {
 public:
  LineBatch();  // needs the Renderer (an OpenGL context)
  ~LineBatch();
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;

  // End points two by two.
  void setLines(const std::vector<glm::vec3>& endPoints);
  // One draw call; counted in the Renderer's statistics.
  void draw(const glm::mat4& viewProjection, glm::vec4 linearColor);

 private:
  unsigned int program = 0;
  unsigned int vao = 0;
  unsigned int vbo = 0;
  int colorLocation = -1;
  int transformLocation = -1;
  int vertexCount = 0;
};

}  // namespace sre::detail
