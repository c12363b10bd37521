/*
 * Draws coloured line segments with one small shader program and one vertex buffer. The
 * constructor builds the program and the vertex array, setLines replaces the points in the buffer,
 * and draw renders what was last set, so a batch without points draws nothing. Construction, use
 * and destruction all need the OpenGL context to be current.
 */
#include "LineBatch.hpp"

#include <GL/glew.h>

#include <string>

#include "sre/Log.hpp"
#include "sre/Renderer.hpp"

namespace sre::detail {

namespace {

const char* const kVertexSource = R"(#version 330
in vec3 position;
uniform mat4 transform;
void main() { gl_Position = transform * vec4(position, 1.0); }
)";

const char* const kFragmentSource = R"(#version 330
out vec4 fragColor;
uniform vec4 color;
void main() { fragColor = color; }
)";

GLuint compile(GLenum stage, const char* source) {
  const GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  // A failed compile is logged, and the shader handle is returned all the same.
  if (ok == 0) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    LOG_ERROR("%s", log);
  }
  return s;
}

}  // namespace

LineBatch::LineBatch() {
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexSource);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentSource);
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Has to come before linking, which fixes the attribute slots; slot 0 is the one the vertex
  // array reads.
  glBindAttribLocation(program, 0, "position");
  glLinkProgram(program);
  // The program keeps attached shaders alive, so this only marks them; they go when the program is
  // deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  colorLocation = glGetUniformLocation(program, "color");
  transformLocation = glGetUniformLocation(program, "transform");
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  // The vertex array remembers the buffer bound at this call, so setLines can refill vbo without
  // repeating the setup.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glBindVertexArray(0);
}

LineBatch::~LineBatch() {
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
}

void LineBatch::setLines(const std::vector<glm::vec3>& endPoints) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(endPoints.size() * sizeof(glm::vec3)),
               endPoints.data(), GL_STATIC_DRAW);
  vertexCount = static_cast<int>(endPoints.size());
}

void LineBatch::draw(const glm::mat4& viewProjection, glm::vec4 linearColor) {
  glUseProgram(program);
  glUniformMatrix4fv(transformLocation, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform4fv(colorLocation, 1, &linearColor[0]);
  glBindVertexArray(vao);
  // The count is in points, not segments: 6 points give 3 separate lines.
  glDrawArrays(GL_LINES, 0, vertexCount);
  glBindVertexArray(0);
  if (Renderer::instance != nullptr) Renderer::instance->renderStats.drawCalls++;
}

}  // namespace sre::detail
