// Shader text preprocessing: include expansion and the define block (runs in a temporary directory).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>

#include "ShaderSource.hpp"

namespace {

void writeFile(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

TEST(ShaderSourceTest, LoadResourcePrefersAFileAndIsEmptyForUnknownNames) {
  EXPECT_EQ(sre::detail::loadResource("no_such_resource.glsl"), "");
  writeFile("own.glsl", "a\r\nb");
  // The carriage return comes back too: file contents are passed on without converting line ends.
  EXPECT_EQ(sre::detail::loadResource("own.glsl"), "a\r\nb");
  writeFile("empty.glsl", "");
  // An empty file and an unknown name give the same result, so a caller cannot tell them apart by
  // the text.
  EXPECT_EQ(sre::detail::loadResource("empty.glsl"), "");
}

TEST(ShaderSourceTest, IncludesExpandBetweenLineDirectives) {
  writeFile("a_incl.glsl", "float a;");
  writeFile("b_incl.glsl", "float b;\nfloat c;");
  struct Case {
    std::string source, expected;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      // Too short or without the pragma: unchanged (no newline appended).
      {"#version 330", "#version 330", {}},
      {"#version 330\nvoid main(){}", "#version 330\nvoid main(){}", {}},
      // Two includes, one inside a line comment; the final newline is kept, empty lines stay.
      {"#version 330\n\n#pragma include \"a_incl.glsl\"\n// #pragma  include \"b_incl.glsl\"\nx\n",
       "#version 330\n\n#line 10001\nfloat a;\n#line 3\n#line 20001\nfloat b;\nfloat c;\n#line 4\nx\n",
       {}},
      // A missing include keeps its line and reports line and stage.
      {"1\n2\n3\n4\n5\n6\n#pragma include \"missing.glsl\"\n",
       "1\n2\n3\n4\n5\n6\n#pragma include \"missing.glsl\"\n",
       {"0:7 cannot find include file missing.glsl##35632"}},
  };
  for (const Case& c : cases) {
    // A new list for each row, so that one row's problems cannot appear in the next.
    std::vector<std::string> problems;
    EXPECT_EQ(sre::detail::expandIncludes(c.source, problems, GL_FRAGMENT_SHADER), c.expected) << c.source;
    EXPECT_EQ(problems, c.problems);
  }
  // An include inside an included text is not expanded again.
  writeFile("outer_incl.glsl", "#pragma include \"a_incl.glsl\"");
  std::vector<std::string> problems;
  EXPECT_EQ(sre::detail::expandIncludes("#pragma include \"outer_incl.glsl\"", problems, GL_VERTEX_SHADER),
            "#line 10001\n#pragma include \"a_incl.glsl\"\n#line 1\n");
}

TEST(ShaderSourceTest, DefinesFollowTheLastVersionOrExtensionLine) {
  sre::GraphicsInfo none;
  sre::GraphicsInfo all;
  all.framebufferSrgb = all.textureSamplerSrgb = all.fboDepthAttachment = true;
  std::map<std::string, std::string> constants;
  // Added in reverse on purpose: the map sorts by name, so S_A is written before S_B whatever the
  // order of insertion.
  constants["S_B"] = "2";
  constants["S_A"] = "1";
  struct Case {
    std::string source;
    unsigned int stage;
    const sre::GraphicsInfo* info;
    std::string expected;
  };
  // GLSL wants #version ahead of other code, so the defines go below it and below the last
  // #extension line; without either they go to the top. Their order is lights, stage, constants,
  // then the features set in the GraphicsInfo. The closing #line is 1 after one head line and 3
  // after three, so the added defines do not shift the numbers in compiler messages.
  const Case cases[] = {
      {"#version 330\nvoid main(){}\n", GL_VERTEX_SHADER, &none,
       "#version 330\n#define SI_LIGHTS 4\n#define SI_VERTEX 1\n#define S_A 1\n#define S_B 2\n#line 1\nvoid main(){}\n"},
      {"void main(){}\n", GL_FRAGMENT_SHADER, &all,
       "#define SI_LIGHTS 4\n#define SI_FRAGMENT 1\n#define S_A 1\n#define S_B 2\n#define SI_FRAMEBUFFER_SRGB 1\n"
       "#define SI_TEX_SAMPLER_SRGB 1\n#define SI_FBO_DEPTH_ATTACHMENT 1\n#line 1\nvoid main(){}\n"},
      {"#version 330\n#extension A : enable\n#extension B : enable\nx\n", GL_GEOMETRY_SHADER, &none,
       "#version 330\n#extension A : enable\n#extension B : enable\n#define SI_LIGHTS 4\n#define SI_GEOMETRY 1\n"
       "#define S_A 1\n#define S_B 2\n#line 3\nx\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sre::detail::insertPreprocessorDefines(c.source, constants, c.stage, 4, *c.info), c.expected);
  // Without constants the block shrinks to lights, stage and #line, and it is added even when no
  // code follows the version line.
  std::string tess = sre::detail::insertPreprocessorDefines("#version 400\n", {}, GL_TESS_EVALUATION_SHADER, 1, none);
  EXPECT_EQ(tess, "#version 400\n#define SI_LIGHTS 1\n#define SI_TESS_EVAL 1\n#line 1\n");
}

}  // namespace

namespace {

TEST(ShaderSourceTest, GlslEsTranslationRewritesVersionPrecisionAndOldSyntax) {
  std::string vertex = "#version 330\nin vec3 position;\nout vec2 vUV;\nvoid main(){}\n";
  EXPECT_EQ(sre::detail::translateToGLSLES(vertex, true, 100),
            "#version 100\nattribute vec3 position;\nvarying vec2 vUV;\nvoid main(){}\n");
  // ES 3.00 keeps in and out, so only the version changes; substr(12) skips the 12 characters of
  // "#version 330".
  EXPECT_EQ(sre::detail::translateToGLSLES(vertex, true, 300), "#version 300 es" + vertex.substr(12));

  std::string fragment =
      "#version 330\nout vec4 fragColor;\nin vec2 vUV;\nuniform sampler2D tex;\n"
      "void main(){ fragColor = texture( tex ,vUV); }\n";
  std::string es = sre::detail::translateToGLSLES(fragment, false, 100);
  EXPECT_EQ(es.rfind("#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\n", 0), 0u) << es;
  EXPECT_NE(es.find("#endif\n#line 2\n// out vec4 gl_FragColor;\nvarying vec2 vUV;\n"), std::string::npos) << es;
  EXPECT_NE(es.find("gl_FragColor = texture2D(tex,vUV);"), std::string::npos) << es;
}

}  // namespace
