// Shader texts: resources looked up by name (a file in the working directory first, then the built-in
// table) and the preprocessing of a stage's text before it is compiled.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sre/Renderer.hpp"

namespace sre::detail {

// Run by the renderer's destructor while its context is still current.
std::vector<std::function<void()>>& rendererShutdownHooks();

// A process-wide cached resource: released when the renderer goes, made again for a later one.
template <typename T>
struct RendererCache {
  std::shared_ptr<T> value;
  bool registered = false;
  std::shared_ptr<T>& get() {
    if (!registered) {
      registered = true;
      rendererShutdownHooks().push_back([this] { value.reset(); });
    }
    return value;
  }
};

// Built-in GLSL texts by resource name.
const std::map<std::string, std::string>& builtInShaderSources();

// The file's bytes when a file of that name opens (also when empty), else the built-in text, else "".
std::string loadResource(const std::string& name);

// Replaces each line holding #pragma include "NAME" by the named text between "#line" directives
// (included texts numbered from k*10000+1). A missing or empty include leaves the line and adds
// "0:<line> cannot find include file <name>##<stage>" to problems. Included texts are not re-scanned.
std::string expandIncludes(const std::string& source, std::vector<std::string>& problems,
                           unsigned int stage);

// Inserts the SI_ and specialization-constant defines after the line of the last #version or
// #extension (at the start when neither occurs), followed by a "#line" that keeps line numbers.
std::string insertPreprocessorDefines(const std::string& source,
                                      const std::map<std::string, std::string>& specializationConstants,
                                      unsigned int stage, int maxSceneLights, const GraphicsInfo& info);

// GLSL ES translation of a desktop "#version 330" text: version line, fragment precision block and,
// for version 100, the in/out, fragColor and texture-call rewrites.
std::string translateToGLSLES(const std::string& source, bool vertexShader, int version);

}  // namespace sre::detail
