// Shader: build (compile, link, discover uniforms and attributes), bind, lights, variants.
#include "sre/Shader.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <regex>

#include "ShaderSource.hpp"
#include "sre/Light.hpp"
#include "sre/Log.hpp"
#include "sre/Material.hpp"
#include "sre/Mesh.hpp"
#include "sre/Renderer.hpp"

namespace sre {

// ShaderBuilder::build takes one id for each build that succeeds, updates included: a shader built
// first gets 1, and an update right after moves it to 2.
int32_t Shader::shaderUniqueIdCounter = 1;

namespace {

struct StageInfo {
  ShaderType type;
  GLenum stage;
  const char* name;
};

// Shader::build walks this table from top to bottom, so stages compile in this order however the
// sources were given, and the first stage that fails hides errors in those below it. A new stage
// needs a row here and a case in insertPreprocessorDefines to get its SI_ macro.
constexpr StageInfo kStages[] = {
    {ShaderType::Vertex, GL_VERTEX_SHADER, "Vertex shader"},
    {ShaderType::Fragment, GL_FRAGMENT_SHADER, "Fragment shader"},
    {ShaderType::Geometry, GL_GEOMETRY_SHADER, "Geometry shader"},
    {ShaderType::TessellationControl, GL_TESS_CONTROL_SHADER, "Tessellation control shader"},
    {ShaderType::TessellationEvaluation, GL_TESS_EVALUATION_SHADER, "Tessellation eval shader"},
};

const char* stageName(unsigned int stage) {
  for (const auto& s : kStages)
    if (s.stage == stage) return s.name;
  return "Unknown shader";
}

// The array size matters for mat4 alone: size 1 gives Mat4 and size 2 or more gives Mat4Array,
// while a vec4 array stays Vec4 and the caller stores its length beside the type. A GL type
// without a case sets known to false and returns Invalid.
UniformType toUniformType(GLenum type, GLint size, bool& known) {
  known = true;
  switch (type) {
    case GL_INT: return UniformType::Int;
    case GL_FLOAT: return UniformType::Float;
    case GL_FLOAT_MAT3: return UniformType::Mat3;
    case GL_FLOAT_MAT4: return size >= 2 ? UniformType::Mat4Array : UniformType::Mat4;
    case GL_FLOAT_VEC3: return UniformType::Vec3;
    case GL_FLOAT_VEC4: return UniformType::Vec4;
    case GL_INT_VEC4: return UniformType::IVec4;
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW: return UniformType::Texture;
    case GL_SAMPLER_CUBE: return UniformType::TextureCube;
    default: known = false; return UniformType::Invalid;
  }
}

const char* glslTypeName(int type) {
  switch (type) {
    case GL_FLOAT: return "float";
    case GL_FLOAT_VEC2: return "vec2";
    case GL_FLOAT_VEC3: return "vec3";
    case GL_FLOAT_VEC4: return "vec4";
    case GL_INT_VEC4: return "ivec4";
    default: return "";
  }
}

}  // namespace

const char* uniformTypeName(UniformType type) {
  switch (type) {
    case UniformType::Int: return "int";
    case UniformType::Float: return "float";
    case UniformType::Mat3: return "mat3";
    case UniformType::Mat4Array: return "mat4";
    case UniformType::Vec3: return "vec3";
    case UniformType::Vec4: return "vec4";
    case UniformType::Texture: return "texture";
    case UniformType::TextureCube: return "textureCube";
    default: return "invalid";
  }
}

// [SECTION] Builder

using ShaderBuilder = Shader::ShaderBuilder;

ShaderBuilder Shader::create() { return ShaderBuilder(); }

// Setting updateShader makes build() relink into this same object, so shared_ptrs held elsewhere
// see the new program. The pointer is a bare one and does not keep the shader alive, so the
// builder must not outlive it.
ShaderBuilder Shader::update() {
  ShaderBuilder b;
  b.updateShader = this;
  b.depthTest = depthTest;
  b.depthWrite = depthWrite;
  b.blend = blend;
  b.name = name;
  b.offset = offset;
  b.shaderSources = shaderSources;
  return b;
}

ShaderBuilder& ShaderBuilder::withSourceResource(const std::string& resourceName, ShaderType shaderType) {
  shaderSources[shaderType] = resourceName;
  return *this;
}
ShaderBuilder& ShaderBuilder::withSourceString(const std::string&, ShaderType) {
  LOG_ERROR("Shader::ShaderBuilder::withSourceString() no longer supported");
  return *this;
}
ShaderBuilder& ShaderBuilder::withSourceFile(const std::string& resourceName, ShaderType shaderType) {
  return withSourceResource(resourceName, shaderType);
}
ShaderBuilder& ShaderBuilder::withDepthTest(bool enable) {
  depthTest = enable;
  return *this;
}
ShaderBuilder& ShaderBuilder::withDepthWrite(bool enable) {
  depthWrite = enable;
  return *this;
}
ShaderBuilder& ShaderBuilder::withColorWrite(glm::bvec4 enable) {
  colorWrite = enable;
  return *this;
}
ShaderBuilder& ShaderBuilder::withCullFace(CullFace face) {
  cullFace = face;
  return *this;
}
ShaderBuilder& ShaderBuilder::withBlend(BlendType blendType) {
  blend = blendType;
  return *this;
}
ShaderBuilder& ShaderBuilder::withOffset(float factor, float units) {
  offset = {factor, units};
  return *this;
}
ShaderBuilder& ShaderBuilder::withStencil(Stencil s) {
  stencil = s;
  return *this;
}
ShaderBuilder& ShaderBuilder::withName(const std::string& n) {
  name = n;
  return *this;
}

std::shared_ptr<Shader> ShaderBuilder::build() {
  std::vector<std::string> errors;
  return build(errors);
}

// Settings are copied only after Shader::build succeeds. A failed update therefore returns the old
// shader with its old program, sources and settings, while a failed creation returns null. A
// caller that updates can compare shaderUniqueId to tell the two outcomes apart, since errors may
// hold mere warnings.
std::shared_ptr<Shader> ShaderBuilder::build(std::vector<std::string>& errors) {
  std::shared_ptr<Shader> shader;
  if (updateShader != nullptr) {
    shader = updateShader->shared_from_this();
  } else {
    if (name.empty()) name = "Unnamed shader";
    shader = std::shared_ptr<Shader>(new Shader());
    // Has to come before the build call, because precompile turns these constants into #define
    // lines. An update does not pass through here, so the shader keeps the constants it was
    // created with.
    shader->specializationConstants = specializationConstants;
  }
  if (!shader->build(shaderSources, errors)) return updateShader != nullptr ? shader : nullptr;
  shader->depthTest = depthTest;
  shader->depthWrite = depthWrite;
  shader->blend = blend;
  shader->name = name;
  shader->offset = offset;
  shader->shaderSources = shaderSources;
  shader->shaderUniqueId = shaderUniqueIdCounter++;
  shader->stencil = stencil;
  shader->colorWrite = colorWrite;
  shader->cullFace = cullFace;
  return shader;
}

// [SECTION] Lifecycle

Shader::Shader() {
  if (Renderer::instance == nullptr) LOG_FATAL("Cannot instantiate sre::Shader before sre::Renderer is created.");
  Renderer::instance->renderStats.shaderCount++;
  // The renderer keeps a bare pointer, so the destructor has to take it out again. A new shader
  // whose first build fails is already in this list and leaves it the same way.
  Renderer::instance->shaders.push_back(this);
}

Shader::~Shader() {
  Renderer* r = Renderer::instance;
  if (r == nullptr) return;
  r->renderStats.shaderCount--;
  r->shaders.erase(std::remove(r->shaders.begin(), r->shaders.end(), this), r->shaders.end());
  if (shaderProgramId != 0) glDeleteProgram(shaderProgramId);
}

// [SECTION] Compile and link

bool Shader::build(std::map<ShaderType, std::string> sources, std::vector<std::string>& errors) {
  // The old program is kept until the new one has linked. On failure its id is put back, so a
  // shader that is in use goes on drawing with its last working program.
  GLuint oldProgram = shaderProgramId;
  shaderProgramId = glCreateProgram();
  SRE_ASSERT(shaderProgramId != 0);
  std::vector<GLuint> compiled;
  bool ok = true;
  for (const auto& s : kStages) {
    auto it = sources.find(s.type);
    if (it == sources.end()) continue;
    GLuint object = 0;
    if (!compileShader(it->second, s.stage, object, errors)) {
      // compileShader sets object even when compilation fails. The failed object was neither
      // attached nor added to compiled, so it needs its own delete.
      if (object != 0) glDeleteShader(object);
      for (GLuint o : compiled) glDeleteShader(o);
      compiled.clear();
      ok = false;
      break;
    }
    glAttachShader(shaderProgramId, object);
    compiled.push_back(object);
  }
  if (ok) {
    ok = linkProgram(errors);
    // The objects are still attached, so GL only marks them here and frees them together with the
    // program.
    for (GLuint o : compiled) glDeleteShader(o);
  }
  if (!ok) {
    glDeleteProgram(shaderProgramId);
    shaderProgramId = oldProgram;
    return false;
  }
  if (oldProgram != 0) glDeleteProgram(oldProgram);
  Renderer* r = Renderer::instance;
  // Ties the g_global_uniforms block to binding point 1, where the renderer's buffer range is
  // bound as well. A program without that block gets GL_INVALID_INDEX and is left alone. On this
  // path the new program stays current after build, in place of whatever was in use before.
  if (r->globalUniformBuffer != 0) {
    glUseProgram(shaderProgramId);
    GLuint block = glGetUniformBlockIndex(shaderProgramId, "g_global_uniforms");
    if (block != GL_INVALID_INDEX) {
      glUniformBlockBinding(shaderProgramId, block, 1);
      glBindBufferRange(GL_UNIFORM_BUFFER, 1, r->globalUniformBuffer, 0, r->globalUniformBufferSize);
    }
  }
  updateUniformsAndAttributes();
  return true;
}

// The order of the steps matters. Includes go in first, so that the ES rewrite also reaches
// declarations that come from include files, such as the in variables of light_incl.glsl. The
// defines follow, placed by the directives of the expanded text. On GL ES a major version of 2 or
// lower selects GLSL 100, and later ones 300.
std::string Shader::precompile(const std::string& source, std::vector<std::string>& errors, unsigned int stage) {
  std::string text = detail::expandIncludes(source, errors, stage);
  int lights = Renderer::instance != nullptr ? Renderer::instance->getMaxSceneLights() : 0;
  const GraphicsInfo& info = Renderer::graphicsInfo();
  text = detail::insertPreprocessorDefines(text, specializationConstants, stage, lights, info);
  if (info.openGlEs) text = translateToGLSLES(text, stage == GL_VERTEX_SHADER, info.glVersionMajor <= 2 ? 100 : 300);
  return text;
}

std::string Shader::translateToGLSLES(const std::string& source, bool vertexShader, int version) {
  return detail::translateToGLSLES(source, vertexShader, version);
}

// The shader object goes back through the reference on success and on failure alike, and the
// caller has to delete it. Messages about missing includes enter errors ahead of the compiler's
// own.
bool Shader::compileShader(const std::string& resourceName, unsigned int stage, unsigned int& shader,
                           std::vector<std::string>& errors) {
  std::string text = precompile(detail::loadResource(resourceName), errors, stage);
  shader = glCreateShader(stage);
  const char* data = text.c_str();
  GLint length = static_cast<GLint>(std::char_traits<char>::length(data));
  glShaderSource(shader, 1, &data, &length);
  glCompileShader(shader);
  GLint status = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  logCurrentCompileInfo(shader, stage, errors, resourceName, status == GL_TRUE, text);
  return status == GL_TRUE;
}

// GL counts the terminator, so a log length of 1 or less means there is no text. Warnings are
// added to errors too: a list with entries does not mean the build failed, which only
// compileShader's result tells.
void Shader::logCurrentCompileInfo(unsigned int shader, unsigned int stage, std::vector<std::string>& errors,
                                   const std::string& resourceName, bool compiled, const std::string& source) {
  GLint logLength = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
  if (logLength <= 1) return;
  std::string log(static_cast<size_t>(logLength), '\0');
  glGetShaderInfoLog(shader, logLength, nullptr, log.data());
  log.resize(std::char_traits<char>::length(log.c_str()));
  if (compiled)
    LOG_WARNING("Shader compile warning in %s (%s): %s", resourceName.c_str(), stageName(stage), log.c_str());
  else
    LOG_ERROR("Shader compile error in %s (%s): %s", resourceName.c_str(), stageName(stage), log.c_str());
  // The number of the stage enum follows ##, in the same form expandIncludes uses, so a message
  // can be matched to its stage: one from the vertex shader ends in ##35633.
  errors.push_back(log + "##" + std::to_string(stage));
  if (!compiled && Renderer::instance != nullptr && Renderer::instance->getRenderStats().frame <= 1)
    std::printf("%s\n", source.c_str());
}

bool Shader::linkProgram(std::vector<std::string>& errors) {
  // This binding takes effect at the next link, so it must stand before glLinkProgram. It sends
  // fragColor, the output name in the built-in fragment shaders, to colour output 0.
  glBindFragDataLocation(shaderProgramId, 0, "fragColor");
  glLinkProgram(shaderProgramId);
  GLint linked = GL_FALSE;
  glGetProgramiv(shaderProgramId, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE) return true;
  GLint logLength = 0;
  glGetProgramiv(shaderProgramId, GL_INFO_LOG_LENGTH, &logLength);
  if (logLength <= 1) return false;
  std::string log(static_cast<size_t>(logLength), '\0');
  glGetProgramInfoLog(shaderProgramId, logLength, nullptr, log.data());
  log.resize(std::char_traits<char>::length(log.c_str()));
  errors.push_back(log);
  LOG_ERROR("Shader linker error: %s", log.c_str());
  return false;
}

// [SECTION] Discovery

void Shader::updateUniformsAndAttributes() {
  // A slot without a matching uniform stays -1, a location that glUniform calls silently ignore.
  // The slot numbers in the expect calls below are a shared convention: setLights reads 6, 7 and
  // 8.
  globalUniformLocations.fill(-1);
  uniforms = std::make_shared<std::vector<Uniform>>();
  Renderer* r = Renderer::instance;
  bool hasBuffer = r->globalUniformBuffer != 0;
  bool blockPresent = hasBuffer && glGetUniformBlockIndex(shaderProgramId, "g_global_uniforms") != GL_INVALID_INDEX;
  int lights = r->getMaxSceneLights();

  GLint count = 0;
  glGetProgramiv(shaderProgramId, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char buffer[50];
    GLint size = 0;
    GLenum glType = 0;
    glGetActiveUniform(shaderProgramId, static_cast<GLuint>(i), sizeof buffer, nullptr, &size, &glType, buffer);
    bool known = true;
    UniformType type = toUniformType(glType, size, known);
    if (!known) LOG_ERROR("Unsupported shader type %s name %s", std::to_string(glType).c_str(), buffer);
    std::string uname(buffer);
    // GL reports an array with an index, so g_lightPosType[0] is cut to g_lightPosType, the
    // spelling the comparisons below use. Looking up the bare name gives the location of element
    // 0.
    if (auto bracket = uname.find('['); bracket != std::string::npos) uname.resize(bracket);
    GLint location = glGetUniformLocation(shaderProgramId, uname.c_str());
    // Names without the g_ prefix are listed for getUniform, even when their type is stored as
    // Invalid. Names with the prefix are engine values and never enter that list.
    if (uname.rfind("g_", 0) != 0) {
      uniforms->push_back(Uniform{uname, location, type, size});
      continue;
    }
    // With a global buffer the per-pass values come from there, and just the three model matrices
    // are still set one by one. Slots 1, 2 and 5 to 9 then stay -1, which leaves setLights without
    // a location to write to.
    if (hasBuffer && uname != "g_model" && uname != "g_model_it" && uname != "g_model_view_it") {
      // Block members never appear here as plain uniforms unless declared outside the block.
      if (!blockPresent)
        LOG_ERROR("global uniform %s must be loaded using #pragma include \"global_uniforms_incl.glsl\"",
                  uname.c_str());
      continue;
    }
    const char* tn = uniformTypeName(type);
    // Stores the location if the declaration fits. Otherwise it logs and leaves the slot at -1, so
    // the uniform is never written through it while the build still succeeds.
    auto expect = [&](int slot, bool good, const char* message, bool withSize) {
      if (good) {
        globalUniformLocations[slot] = location;
      } else if (withSize) {
        logError(__func__, __FILE__, __LINE__, message, tn, size);
      } else {
        logError(__func__, __FILE__, __LINE__, message, tn);
      }
    };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    if (uname == "g_model")
      expect(0, type == UniformType::Mat4, "Invalid g_model uniform type. Expected mat4 - was %s.", false);
    else if (uname == "g_view")
      expect(1, type == UniformType::Mat4, "Invalid g_view uniform type. Expected mat4 - was %s.", false);
    else if (uname == "g_projection")
      expect(2, type == UniformType::Mat4, "Invalid g_projection uniform type. Expected mat4 - was %s.", false);
    else if (uname == "g_model_it")
      expect(3, type == UniformType::Mat3, "Invalid g_model_it uniform type. Expected mat3 - was %s.", false);
    else if (uname == "g_model_view_it")
      expect(4, type == UniformType::Mat3, "Invalid g_model_view_it uniform type. Expected mat3 - was %s.", false);
    else if (uname == "g_viewport")
      expect(5, type == UniformType::Vec4, "Invalid g_viewport uniform type. Expected vec4 - was %s.", false);
    else if (uname == "g_ambientLight")
      expect(6, type == UniformType::Vec4, "Invalid g_ambientLight uniform type. Expected vec4 - was %s.", false);
    else if (uname == "g_lightPosType")
      expect(7, type == UniformType::Vec4 && size == lights,
             "Invalid g_lightPosType uniform type. Expected vec4[Renderer::maxSceneLights] - was %s[%i].", true);
    else if (uname == "g_lightColorRange")
      expect(8, type == UniformType::Vec4 && size == lights,
             "Invalid g_lightColorRange uniform type. Expected vec4[Renderer::maxSceneLights] - was %s[%i].", true);
    else if (uname == "g_cameraPos")
      expect(9, type == UniformType::Vec4, "Invalid g_cameraPos uniform type. Expected vec4 - was %s[%i].", true);
#pragma GCC diagnostic pop
  }

  attributes.clear();
  glGetProgramiv(shaderProgramId, GL_ACTIVE_ATTRIBUTES, &count);
  for (GLint i = 0; i < count; ++i) {
    char buffer[50];
    GLint size = 0;
    GLenum glType = 0;
    glGetActiveAttrib(shaderProgramId, static_cast<GLuint>(i), sizeof buffer, nullptr, &size, &glType, buffer);
    GLint location = glGetAttribLocation(shaderProgramId, buffer);
    attributes[buffer] = ShaderAttribute{location, static_cast<int32_t>(glType), size};
  }
}

// [SECTION] Queries

Uniform Shader::getUniform(const std::string& uniformName) {
  // Returns a copy; an unknown name, which includes the g_ ones, gives a default-constructed
  // Uniform.
  for (const Uniform& u : *uniforms)
    if (u.name == uniformName) return u;
  return Uniform{};
}

std::vector<std::string> Shader::getUniformNames() {
  std::vector<std::string> names;
  for (const Uniform& u : *uniforms) names.push_back(u.name);
  return names;
}

std::vector<std::string> Shader::getAttributeNames() {
  std::vector<std::string> names;
  for (const auto& entry : attributes) names.push_back(entry.first);
  return names;
}

std::pair<int, int> Shader::getAttibuteType(const std::string& attributeName) {
  const ShaderAttribute& a = attributes[attributeName];
  return {a.type, a.arraySize};
}

// Tests presence, not type: a first value of -1 from getType marks an attribute the mesh lacks.
// The loop does not stop at the first gap, so info gains one line for each missing attribute,
// appended to whatever the caller had in it.
bool Shader::validateMesh(Mesh* mesh, std::string& info) {
  bool valid = true;
  for (const auto& [attributeName, attribute] : attributes) {
    if (mesh->getType(attributeName).first == -1) {
      valid = false;
      info += "Cannot find vertex attribute '" + attributeName + "' in mesh of type " + glslTypeName(attribute.type) + "\n";
    }
  }
  return valid;
}

std::set<std::string> Shader::getAllSpecializationConstants() {
  if (parent) return parent->getAllSpecializationConstants();
  // Specialization constants are preprocessor names that GL cannot list, so they are searched for
  // in the source text: the line #ifdef S_VERTEX_COLOR yields S_VERTEX_COLOR. The set drops
  // repeats.
  static const std::regex constantName("(S_[A-Z_0-9]+)");
  std::set<std::string> names;
  for (const auto& entry : shaderSources) {
    std::string text = detail::loadResource(entry.second);
    for (std::sregex_iterator it(text.begin(), text.end(), constantName), end; it != end; ++it)
      names.insert((*it)[1].str());
  }
  return names;
}

// [SECTION] Bind and lights

void Shader::bind() {
  glUseProgram(shaderProgramId);
  if (depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
  // A func of 520 turns stencil use off. The write mask goes to 0 as well, and glClear honours
  // that mask until a later bind changes it.
  if (stencil.func == 520) {
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0);
  } else {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(static_cast<GLenum>(stencil.func), stencil.ref, stencil.mask);
    glStencilOp(static_cast<GLenum>(stencil.fail), static_cast<GLenum>(stencil.zfail), static_cast<GLenum>(stencil.zpass));
    glStencilMask(0xFFFF);
  }
  switch (cullFace) {
    case CullFace::Front: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
    case CullFace::Back: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
    case CullFace::None: glDisable(GL_CULL_FACE); break;
  }
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  glColorMask(colorWrite.r, colorWrite.g, colorWrite.b, colorWrite.a);
  switch (blend) {
    case BlendType::Disabled: glDisable(GL_BLEND); break;
    case BlendType::AlphaBlending: glEnable(GL_BLEND); glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendType::AdditiveBlending: glEnable(GL_BLEND); glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
    default: LOG_ERROR("Invalid blend value - was %i", static_cast<int>(blend)); break;
  }
  if (offset.x == 0 && offset.y == 0) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glDisable(GL_POLYGON_OFFSET_POINT);
  } else {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glEnable(GL_POLYGON_OFFSET_POINT);
    glPolygonOffset(offset.x, offset.y);
  }
}

// glUniform acts on the current program, so bind() has to come first. The result says whether
// worldLights was given, not whether anything was uploaded: with lights below 1, or without
// locations, nothing is sent.
bool Shader::setLights(WorldLights* worldLights) {
  int lights = Renderer::instance->getMaxSceneLights();
  if (lights < 1) return worldLights != nullptr;
  GLint ambient = globalUniformLocations[6], posType = globalUniformLocations[7], colorRange = globalUniformLocations[8];
  std::vector<glm::vec4> positions(static_cast<size_t>(lights), glm::vec4(0)), colors(positions);
  if (worldLights == nullptr) {
    glUniform4f(ambient, 0, 0, 0, 0);
    glUniform4fv(posType, lights, &positions[0][0]);
    glUniform4fv(colorRange, lights, &colors[0][0]);
    return false;
  }
  if (ambient != -1) glUniform4fv(ambient, 1, &worldLights->ambientLight[0]);
  if (posType == -1 || colorRange == -1) return true;
  for (int i = 0; i < lights; ++i) {
    Light* light = worldLights->getLight(i);
    // The w component carries the light kind to lightDirectionAndAttenuation in light_incl.glsl: 1
    // is a point light, 0 a directional one, and 2 matches neither branch, so the slot gets
    // attenuation 0. The w of the colour holds the range, where 0 or less means no fading with
    // distance.
    if (light == nullptr || light->lightType == LightType::NoLight) {
      positions[i] = glm::vec4(0, 0, 0, 2);
      continue;
    }
    if (light->lightType == LightType::Point)
      positions[i] = glm::vec4(light->position, 1);
    else
      positions[i] = glm::vec4(light->direction / glm::length(light->direction), 0);
    colors[i] = glm::vec4(light->color, light->range);
  }
  glUniform4fv(posType, lights, &positions[0][0]);
  glUniform4fv(colorRange, lights, &colors[0][0]);
  return true;
}

}  // namespace sre

namespace sre {

// [SECTION] Materials and variants

std::shared_ptr<Material> Shader::createMaterial(std::map<std::string, std::string> constants) {
  // Variants do not nest. A variant passes the request to its base, and the new constants replace
  // its own instead of adding to them.
  if (parent) return parent->createMaterial(std::move(constants));
  if (constants.empty()) return std::shared_ptr<Material>(new Material(shared_from_this()));
  // The list is weak while each variant holds its parent strongly, which avoids an ownership cycle
  // and lets a variant die once nothing uses it; lock() then gives null. Names and values must
  // both match, so one constant with values 1 and 2 makes two variants.
  for (const auto& weak : specializations) {
    if (auto variant = weak.lock(); variant && variant->specializationConstants == constants)
      return std::shared_ptr<Material>(new Material(variant));
  }
  ShaderBuilder b = create();
  b.depthTest = depthTest;
  b.depthWrite = depthWrite;
  b.blend = blend;
  b.name = name;
  b.offset = offset;
  b.shaderSources = shaderSources;
  // Culling would remove the back faces this constant asks to see. The same constant makes
  // getNormal in normalmap_incl.glsl flip the normal on them.
  b.cullFace = constants.count("S_TWO_SIDED") != 0 ? CullFace::None : cullFace;
  b.specializationConstants = constants;
  std::shared_ptr<Shader> variant = b.build();
  if (!variant) {
    LOG_WARNING("Cannot create specialized shader. Using shader without specialization.");
    return std::shared_ptr<Material>(new Material(shared_from_this()));
  }
  variant->parent = shared_from_this();
  specializations.push_back(variant);
  return std::shared_ptr<Material>(new Material(variant));
}

// [SECTION] Built-in shaders

namespace {
// cache.get() yields a reference, so the assignment fills the slot itself and later calls return
// the stored shader. A failed build stores null, and the next call that finds the slot null builds
// again.
std::shared_ptr<Shader> builtIn(detail::RendererCache<Shader>& cache, const char* name, const char* vertex,
                                const char* fragment, BlendType blend, bool depthTest = true, bool depthWrite = true) {
  std::shared_ptr<Shader>& shader = cache.get();
  if (!shader)
    shader = Shader::create()
                 .withSourceResource(vertex, ShaderType::Vertex)
                 .withSourceResource(fragment, ShaderType::Fragment)
                 .withBlend(blend)
                 .withDepthTest(depthTest)
                 .withDepthWrite(depthWrite)
                 .withName(name)
                 .build();
  return shader;
}
}  // namespace

// With the depth test off GL writes no depth either, so draw order alone decides which sprite is
// on top.
std::shared_ptr<Shader> Shader::getUnlitSprite() {
  static detail::RendererCache<Shader> cache;
  return builtIn(cache, "Unlit Sprite", "sprite_vert.glsl", "sprite_frag.glsl", BlendType::AlphaBlending, false);
}

// Built directly because builtIn has no parameters for offset and colour mask. The offset pushes
// the stored depth away from the light, which keeps surfaces from shadowing themselves. Colour
// writes are needed just when there is no depth attachment, as shadow_frag.glsl then packs the
// depth into RGBA.
std::shared_ptr<Shader> Shader::getShadow() {
  static detail::RendererCache<Shader> cache;
  std::shared_ptr<Shader>& shader = cache.get();
  if (!shader) {
    bool colors = !Renderer::graphicsInfo().fboDepthAttachment;
    shader = Shader::create()
                 .withSourceResource("shadow_vert.glsl", ShaderType::Vertex)
                 .withSourceResource("shadow_frag.glsl", ShaderType::Fragment)
                 .withOffset(2.5f, 10.0f)
                 .withColorWrite(glm::bvec4(colors))
                 .withName("Shadow")
                 .build();
  }
  return shader;
}

std::shared_ptr<Shader> Shader::getStandardPBR() {
  static detail::RendererCache<Shader> cache;
  return builtIn(cache, "Standard", "standard_pbr_vert.glsl", "standard_pbr_frag.glsl", BlendType::Disabled);
}

std::shared_ptr<Shader> Shader::getStandardBlinnPhong() {
  static detail::RendererCache<Shader> cache;
  return builtIn(cache, "StandardBlinnPhong", "standard_blinn_phong_vert.glsl", "standard_blinn_phong_frag.glsl",
                 BlendType::Disabled);
}

std::shared_ptr<Shader> Shader::getStandardPhong() {
  static detail::RendererCache<Shader> cache;
  return builtIn(cache, "StandardPhong", "standard_phong_vert.glsl", "standard_phong_frag.glsl", BlendType::Disabled);
}

// Depth is tested but not written, so solid objects hide particles while particles do not hide one
// another. Additive blending gives the same sum in any draw order.
std::shared_ptr<Shader> Shader::getStandardParticles() {
  static detail::RendererCache<Shader> cache;
  return builtIn(cache, "Standard Particles", "particles_vert.glsl", "particles_frag.glsl", BlendType::AdditiveBlending,
                 true, false);
}

std::shared_ptr<Shader> Shader::getSkybox() {
  static detail::RendererCache<Shader> cache;
  return builtIn(cache, "Skybox", "skybox_vert.glsl", "skybox_frag.glsl", BlendType::Disabled, true, false);
}

std::shared_ptr<Shader> Shader::getSkyboxProcedural() {
  static detail::RendererCache<Shader> cache;
  return builtIn(cache, "Skybox Procedural", "skybox_proc_vert.glsl", "skybox_proc_frag.glsl", BlendType::Disabled,
                 true, false);
}

std::shared_ptr<Shader> Shader::getUnlit() {
  static detail::RendererCache<Shader> cache;
  return builtIn(cache, "Unlit", "unlit_vert.glsl", "unlit_frag.glsl", BlendType::Disabled);
}

// Differs from getUnlit in blending alone. It needs a cache of its own, or whichever was requested
// first would be returned for both.
std::shared_ptr<Shader> Shader::getUnlitWithAlpha() {
  static detail::RendererCache<Shader> cache;
  return builtIn(cache, "Unlit", "unlit_vert.glsl", "unlit_frag.glsl", BlendType::AlphaBlending);
}

std::shared_ptr<Shader> Shader::getBlit() {
  static detail::RendererCache<Shader> cache;
  return builtIn(cache, "Blit", "blit_vert.glsl", "blit_frag.glsl", BlendType::Disabled);
}

}  // namespace sre
