// One linked OpenGL program with its render state (depth, culling, colour mask, blending, polygon
// offset, stencil), made from named sources by the shader builder; specialized variants per set of
// S_ constants.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace sre {

class Material;
class Mesh;
class WorldLights;

enum class ShaderType { Vertex = 0, Fragment = 1, Geometry = 2, TessellationControl = 3, TessellationEvaluation = 4 };
enum class BlendType { Disabled = 0, AlphaBlending = 1, AdditiveBlending = 2 };
enum class CullFace { Front = 0, Back = 1, None = 2 };
enum class UniformType { Int, Float, Mat3, Mat4Array, Mat4, Vec3, Vec4, IVec4, Texture, TextureCube, Invalid };

// "int", "float", "mat3", "mat4" (arrays), "vec3", "vec4", "texture", "textureCube"; else "invalid".
const char* uniformTypeName(UniformType type);

struct Stencil {
  int32_t func = 520;  // one more than GL_ALWAYS: stencil test off
  uint16_t ref = 0;
  uint16_t mask = 0;
  int32_t fail = 0x1E00;  // GL_KEEP
  int32_t zfail = 0x1E00;
  int32_t zpass = 0x1E00;
};

struct Uniform {
  std::string name;
  int32_t location = -1;
  UniformType type = UniformType::Invalid;
  int32_t arraySize = -1;
};

struct ShaderAttribute {
  int32_t location = 0;
  int32_t type = 0;
  int32_t arraySize = 0;
};

class Shader : public std::enable_shared_from_this<Shader> {
 public:
  class ShaderBuilder {
   public:
    ShaderBuilder& withSourceResource(const std::string& resourceName, ShaderType shaderType);
    ShaderBuilder& withSourceString(const std::string& shaderSource, ShaderType shaderType);
    // Same as withSourceResource: the name is resolved through the resources when compiled.
    ShaderBuilder& withSourceFile(const std::string& resourceName, ShaderType shaderType);
    ShaderBuilder& withDepthTest(bool enable);
    ShaderBuilder& withDepthWrite(bool enable);
    ShaderBuilder& withColorWrite(glm::bvec4 enable);
    ShaderBuilder& withCullFace(CullFace face);
    ShaderBuilder& withBlend(BlendType blendType);
    ShaderBuilder& withOffset(float factor, float units);
    ShaderBuilder& withStencil(Stencil stencil);
    ShaderBuilder& withName(const std::string& name);
    // Empty on a failed new shader; a failed rebuild returns the unchanged shader.
    std::shared_ptr<Shader> build(std::vector<std::string>& errors);
    std::shared_ptr<Shader> build();

   private:
    ShaderBuilder() = default;
    std::map<ShaderType, std::string> shaderSources;
    std::map<std::string, std::string> specializationConstants;
    bool depthTest = true;
    bool depthWrite = true;
    glm::bvec4 colorWrite{true, true, true, true};
    glm::vec2 offset{0, 0};
    CullFace cullFace = CullFace::Back;
    std::string name;
    Shader* updateShader = nullptr;
    BlendType blend = BlendType::Disabled;
    Stencil stencil;
    friend class Shader;
  };

  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  static ShaderBuilder create();
  ShaderBuilder update();

  // Built-in shaders, built on first use and shared afterwards.
  static std::shared_ptr<Shader> getUnlit();
  static std::shared_ptr<Shader> getUnlitWithAlpha();
  static std::shared_ptr<Shader> getBlit();
  static std::shared_ptr<Shader> getUnlitSprite();
  static std::shared_ptr<Shader> getShadow();
  static std::shared_ptr<Shader> getSkybox();
  static std::shared_ptr<Shader> getSkyboxProcedural();
  static std::shared_ptr<Shader> getStandardPBR();
  static std::shared_ptr<Shader> getStandardBlinnPhong();
  static std::shared_ptr<Shader> getStandardPhong();
  static std::shared_ptr<Shader> getStandardParticles();

  // GLSL ES text (version 100 or 300) from a desktop "#version 330" text.
  static std::string translateToGLSLES(const std::string& source, bool vertexShader, int version = 100);

  std::shared_ptr<Material> createMaterial(std::map<std::string, std::string> specializationConstants = {});

  Uniform getUniform(const std::string& name);
  std::vector<std::string> getUniformNames();
  std::vector<std::string> getAttributeNames();
  // (GL type, array size); an unknown name is added as (0, 0).
  std::pair<int, int> getAttibuteType(const std::string& name);
  // False, with a line per attribute in info, when the mesh lacks an attribute the shader reads.
  bool validateMesh(Mesh* mesh, std::string& info);
  std::set<std::string> getAllSpecializationConstants();
  std::map<std::string, std::string> getCurrentSpecializationConstants() const { return specializationConstants; }

  const std::string& getName() const { return name; }
  BlendType getBlend() const { return blend; }
  CullFace getCullFace() const { return cullFace; }
  glm::bvec4 getColorWrite() const { return colorWrite; }
  glm::vec2 getOffset() const { return offset; }
  Stencil getStencil() const { return stencil; }
  bool isDepthTest() const { return depthTest; }
  bool isDepthWrite() const { return depthWrite; }

  // Used by the render pass.
  void bind();
  bool setLights(WorldLights* worldLights);

  // Read by the render pass, meshes and materials.
  uint32_t shaderProgramId = 0;
  int32_t shaderUniqueId = 0;
  std::shared_ptr<std::vector<Uniform>> uniforms = std::make_shared<std::vector<Uniform>>();
  std::map<std::string, ShaderAttribute> attributes;
  // g_model, g_view, g_projection, g_model_it, g_model_view_it, g_viewport, g_ambientLight,
  // g_lightPosType, g_lightColorRange, g_cameraPos; -1 where the program has none.
  std::array<int32_t, 10> globalUniformLocations{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

 private:
  Shader();
  bool build(std::map<ShaderType, std::string> shaderSources, std::vector<std::string>& errors);
  bool compileShader(const std::string& resourceName, unsigned int stage, unsigned int& shader,
                     std::vector<std::string>& errors);
  bool linkProgram(std::vector<std::string>& errors);
  void logCurrentCompileInfo(unsigned int shader, unsigned int stage, std::vector<std::string>& errors,
                             const std::string& resourceName, bool compiled, const std::string& source);
  std::string precompile(const std::string& source, std::vector<std::string>& errors, unsigned int stage);
  void updateUniformsAndAttributes();

  std::map<std::string, std::string> specializationConstants;
  std::shared_ptr<Shader> parent;
  std::vector<std::weak_ptr<Shader>> specializations;
  bool depthTest = true;
  bool depthWrite = true;
  CullFace cullFace = CullFace::Back;
  glm::bvec4 colorWrite{true, true, true, true};
  std::string name;
  BlendType blend = BlendType::Disabled;
  glm::vec2 offset{0, 0};
  Stencil stencil;
  std::map<ShaderType, std::string> shaderSources;

  static int32_t shaderUniqueIdCounter;
};

}  // namespace sre
