// A shader with the values of its own uniforms (keyed by location), bound by the render pass.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "sre/Color.hpp"
#include "sre/Shader.hpp"

namespace sre {

class Texture;

struct UniformSet {
  std::map<int, std::shared_ptr<Texture>> textureValues;
  std::map<int, glm::vec4> vectorValues;
  std::map<int, glm::mat4> mat4Values;
  std::map<int, std::shared_ptr<std::vector<glm::mat4>>> mat4ArrayValues;
  std::map<int, std::shared_ptr<std::vector<glm::mat3>>> mat3ArrayValues;
  std::map<int, float> floatValues;
  void clear();
};

class Material {
 public:
  // Setters store under the uniform's location (-1 for a name the shader lacks); always true.
  bool set(const std::string& uniformName, float value);
  bool set(const std::string& uniformName, glm::mat4 value);
  bool set(const std::string& uniformName, glm::vec4 value);
  bool set(const std::string& uniformName, std::shared_ptr<std::vector<glm::mat3>> value);
  bool set(const std::string& uniformName, std::shared_ptr<std::vector<glm::mat4>> value);
  bool set(const std::string& uniformName, std::shared_ptr<Texture> value);
  bool set(const std::string& uniformName, Color value);  // stored linear

  bool setColor(const Color& color);
  Color getColor();
  bool setSpecularity(Color specularity);
  Color getSpecularity();
  bool setMetallicRoughness(glm::vec2 metallicRoughness);
  glm::vec2 getMetallicRoughness();
  bool setTexture(std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> getTexture();
  bool setMetallicRoughnessTexture(std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> getMetallicRoughnessTexture();

  std::shared_ptr<Shader> getShader() const { return shader; }
  // Defaults for the new shader's uniforms, then values carried over by name, type and array size.
  void setShader(std::shared_ptr<Shader> shader);
  const std::string& getName() const { return name; }
  void setName(const std::string& n) { name = n; }

 private:
  explicit Material(std::shared_ptr<Shader> shader);
  void bind();
  Color getVec4Color(const char* uniformName);
  std::shared_ptr<Texture> getTextureValue(const char* uniformName);

  std::shared_ptr<std::vector<Uniform>> uniformList;
  std::string name = "Undefined material";
  std::shared_ptr<Shader> shader;
  UniformSet uniformMap;

  friend class Shader;
  friend class RenderPass;
};

}  // namespace sre
