// Material: uniform values with defaults per type, carried over across shader changes, and bind.
#include "sre/Material.hpp"

#include <GL/glew.h>

#include "sre/Log.hpp"
#include "sre/Texture.hpp"

namespace sre {

// Holds the values that a shader's uniforms are to receive, grouped by value type and keyed by
// uniform location, and sends them to OpenGL on bind. The setters look a name up in the current
// shader and store the value in the map for the argument's type, so OpenGL state stays as it is
// until bind(). A shader change refills the maps with defaults and then copies over the values
// whose uniform has a match in the new shader. bind() repeats that step first when the shader's
// uniform list has been replaced, because the stored locations belong to one list.
void UniformSet::clear() {
  textureValues.clear();
  vectorValues.clear();
  mat4Values.clear();
  mat4ArrayValues.clear();
  mat3ArrayValues.clear();
  floatValues.clear();
}

Material::Material(std::shared_ptr<Shader> s) { setShader(std::move(s)); }

// [SECTION] Setters and getters

bool Material::set(const std::string& n, float v) {
  uniformMap.floatValues[shader->getUniform(n).location] = v;
  return true;
}
bool Material::set(const std::string& n, glm::mat4 v) {
  uniformMap.mat4Values[shader->getUniform(n).location] = v;
  return true;
}
bool Material::set(const std::string& n, glm::vec4 v) {
  uniformMap.vectorValues[shader->getUniform(n).location] = v;
  return true;
}
bool Material::set(const std::string& n, std::shared_ptr<std::vector<glm::mat3>> v) {
  uniformMap.mat3ArrayValues[shader->getUniform(n).location] = std::move(v);
  return true;
}
bool Material::set(const std::string& n, std::shared_ptr<std::vector<glm::mat4>> v) {
  uniformMap.mat4ArrayValues[shader->getUniform(n).location] = std::move(v);
  return true;
}
bool Material::set(const std::string& n, std::shared_ptr<Texture> v) {
  uniformMap.textureValues[shader->getUniform(n).location] = std::move(v);
  return true;
}
// The value is stored in linear space, and getVec4Color() converts it back. A colour set through
// the glm::vec4 overload skips this conversion, so reading it back as a Color gives different
// numbers.
bool Material::set(const std::string& n, Color v) {
  Color l = v.toLinear();
  uniformMap.vectorValues[shader->getUniform(n).location] = glm::vec4(l.r, l.g, l.b, l.a);
  return true;
}

bool Material::setColor(const Color& color) { return set("color", color); }
bool Material::setSpecularity(Color specularity) { return set("specularity", specularity); }
// The pair travels as a Vec4 uniform: (0.5, 0.2) is stored as (0.5, 0.2, 0, 0), and
// getMetallicRoughness() reads x and y back.
bool Material::setMetallicRoughness(glm::vec2 mr) { return set("metallicRoughness", glm::vec4(mr, 0, 0)); }
bool Material::setTexture(std::shared_ptr<Texture> texture) { return set("tex", std::move(texture)); }
bool Material::setMetallicRoughnessTexture(std::shared_ptr<Texture> texture) { return set("mrTex", std::move(texture)); }

Color Material::getVec4Color(const char* uniformName) {
  Uniform u = shader->getUniform(uniformName);
  // The type is checked before the lookup, so a uniform of another type gives transparent black,
  // the same result as a missing value.
  if (u.type != UniformType::Vec4) return Color(0, 0, 0, 0);
  auto it = uniformMap.vectorValues.find(u.location);
  if (it == uniformMap.vectorValues.end()) return Color(0, 0, 0, 0);
  return Color(it->second.x, it->second.y, it->second.z, it->second.w).fromLinear();
}

// A null result can mean a uniform of another type, a location without an entry, or an entry that
// itself holds null.
std::shared_ptr<Texture> Material::getTextureValue(const char* uniformName) {
  Uniform u = shader->getUniform(uniformName);
  if (u.type != UniformType::Texture && u.type != UniformType::TextureCube) return nullptr;
  auto it = uniformMap.textureValues.find(u.location);
  return it == uniformMap.textureValues.end() ? nullptr : it->second;
}

Color Material::getColor() { return getVec4Color("color"); }
Color Material::getSpecularity() { return getVec4Color("specularity"); }

glm::vec2 Material::getMetallicRoughness() {
  Uniform u = shader->getUniform("metallicRoughness");
  if (u.type != UniformType::Vec4) return {0, 0};
  auto it = uniformMap.vectorValues.find(u.location);
  return it == uniformMap.vectorValues.end() ? glm::vec2(0, 0) : glm::vec2(it->second);
}

std::shared_ptr<Texture> Material::getTexture() { return getTextureValue("tex"); }
std::shared_ptr<Texture> Material::getMetallicRoughnessTexture() { return getTextureValue("mrTex"); }

// [SECTION] Shader change

namespace {
void unsupported(const Uniform& u) {
  LOG_ERROR("'%s' Unsupported uniform type: %i. Only Vec4, Texture, TextureCube and Float is supported.",
            u.name.c_str(), static_cast<int>(u.type));
}

template <typename M>
void carry(const M& from, M& to, int oldLocation, int newLocation) {
  // Without an entry at the old location, the default already written at the new location stays.
  auto it = from.find(oldLocation);
  if (it != from.end()) to[newLocation] = it->second;
}
}  // namespace

// The shader must not be null, since its uniform list is read at once. The parameter is taken by
// value, which lets bind() pass the member itself.
void Material::setShader(std::shared_ptr<Shader> newShader) {
  shader = std::move(newShader);
  // The old values are copied before the maps are cleared, because the same location number may
  // belong to a different uniform in the new shader.
  UniformSet old = uniformMap;
  uniformMap.clear();
  for (const Uniform& u : *shader->uniforms) {
    switch (u.type) {
      case UniformType::Float: uniformMap.floatValues[u.location] = 0.0f; break;
      // Mat3 values live in the array map whatever their arraySize. The null default makes bind()
      // send nothing for them until an array is set.
      case UniformType::Mat3: uniformMap.mat3ArrayValues[u.location] = nullptr; break;
      case UniformType::Mat4Array:
      case UniformType::Mat4:
        // An arraySize of 0 or 1 is stored as a single matrix with identity as default, and 2 or
        // more as an array. The carry-over below must split at the same number to look in the
        // right map.
        if (u.arraySize < 2)
          uniformMap.mat4Values[u.location] = glm::mat4(1.0f);
        else
          uniformMap.mat4ArrayValues[u.location] = nullptr;
        break;
      case UniformType::Vec4: uniformMap.vectorValues[u.location] = glm::vec4(1, 1, 1, 1); break;
      case UniformType::Texture: uniformMap.textureValues[u.location] = Texture::getWhiteTexture(); break;
      case UniformType::TextureCube:
        uniformMap.textureValues[u.location] = Texture::getDefaultCubemapTexture();
        break;
      default: unsupported(u); break;
    }
  }
  if (uniformList) {
    for (const Uniform& o : *uniformList) {
      for (const Uniform& n : *shader->uniforms) {
        // A value is kept only if name, type and array size all agree; the location may differ.
        // With "color" at location 3 before and 5 now, the value moves from key 3 to key 5.
        if (o.type != n.type || o.arraySize != n.arraySize || o.name != n.name) continue;
        switch (n.type) {
          case UniformType::Float: carry(old.floatValues, uniformMap.floatValues, o.location, n.location); break;
          case UniformType::Mat3:
            carry(old.mat3ArrayValues, uniformMap.mat3ArrayValues, o.location, n.location);
            break;
          case UniformType::Mat4Array:
          case UniformType::Mat4:
            if (n.arraySize < 2)
              carry(old.mat4Values, uniformMap.mat4Values, o.location, n.location);
            else
              carry(old.mat4ArrayValues, uniformMap.mat4ArrayValues, o.location, n.location);
            break;
          case UniformType::Vec4: carry(old.vectorValues, uniformMap.vectorValues, o.location, n.location); break;
          case UniformType::Texture:
          case UniformType::TextureCube:
            carry(old.textureValues, uniformMap.textureValues, o.location, n.location);
            break;
          default: unsupported(n); break;
        }
      }
    }
  }
  // The list is recorded last because the loop above still needs the previous one to find the old
  // locations.
  uniformList = shader->uniforms;
}

// [SECTION] Bind

void Material::bind() {
  // This compares which list object is in use, not its contents. Setting the same shader again
  // rebuilds the maps for the new locations and keeps the matching values.
  if (shader->uniforms != uniformList) setShader(shader);
  // The glUniform calls below write to the program in use, so this material's shader must be the
  // active program before bind() runs.
  GLenum unit = 0;
  for (const auto& [location, texture] : uniformMap.textureValues) {
    glActiveTexture(GL_TEXTURE0 + unit);
    // A null texture still uses up a unit, and its sampler then reads whatever was bound there
    // before.
    if (texture) glBindTexture(texture->target, texture->textureId);
    glUniform1i(location, static_cast<GLint>(unit));
    ++unit;
  }
  for (const auto& [location, v] : uniformMap.vectorValues) glUniform4fv(location, 1, &v[0]);
  for (const auto& [location, m] : uniformMap.mat4Values) glUniformMatrix4fv(location, 1, GL_FALSE, &m[0][0]);
  for (const auto& [location, f] : uniformMap.floatValues) glUniform1f(location, f);
  // Null and empty arrays are skipped, so the program keeps the values it last had for that
  // uniform. The count sent is the vector's size, not the uniform's arraySize.
  for (const auto& [location, a] : uniformMap.mat3ArrayValues)
    if (a && !a->empty()) glUniformMatrix3fv(location, static_cast<GLsizei>(a->size()), GL_FALSE, &(*a)[0][0][0]);
  for (const auto& [location, a] : uniformMap.mat4ArrayValues)
    if (a && !a->empty()) glUniformMatrix4fv(location, static_cast<GLsizei>(a->size()), GL_FALSE, &(*a)[0][0][0]);
}

}  // namespace sre
