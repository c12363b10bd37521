/*
 * Holds the GLSL text of the engine's own shaders and include files, and turns shader source into
 * what the driver compiles. loadResource finds a text by name, on disk first and then in the
 * built-in table. Shader::precompile runs that text through expandIncludes,
 * insertPreprocessorDefines and, on GL ES, translateToGLSLES, each working on the full output of
 * the step before. The functions keep no state between calls apart from constant tables and
 * patterns. The shaders rely on macros from this chain: SI_ names describe stage, light count and
 * context, while S_ names come from a shader's specialization constants.
 */
#include "ShaderSource.hpp"

#include <GL/glew.h>

#include <cstdio>
#include <regex>
#include <sstream>

#include "sre/Log.hpp"

namespace sre::detail {

// [SECTION] Resources

namespace {

// Per-pass values in the std140 block at binding point 1, per-draw values as plain uniforms.
const char* const kGlobalUniforms = R"(#if __VERSION__ > 100
layout(std140) uniform g_global_uniforms {
#endif
#ifdef GL_ES
uniform highp mat4 g_view;
uniform highp mat4 g_projection;
uniform highp vec4 g_viewport;
uniform highp vec4 g_cameraPos;
uniform highp vec4 g_ambientLight;
uniform highp vec4 g_lightColorRange[SI_LIGHTS];
uniform highp vec4 g_lightPosType[SI_LIGHTS];
#else
mat4 g_view;
mat4 g_projection;
vec4 g_viewport;
vec4 g_cameraPos;
vec4 g_ambientLight;
vec4 g_lightColorRange[SI_LIGHTS];
vec4 g_lightPosType[SI_LIGHTS];
#endif
#if __VERSION__ > 100
};
#endif
uniform mat4 g_model;
uniform mat3 g_model_it;
uniform mat3 g_model_view_it;
)";

// Colour-space helpers: textures and the output follow the context's sRGB support.
const char* const kUtils = R"(vec4 toLinear(vec4 col) {
#ifndef SI_TEX_SAMPLER_SRGB
    return vec4(pow(col.rgb, vec3(2.2)), col.a);
#else
    return col;
#endif
}

vec4 toOutput(vec4 colorLinear) {
#ifndef SI_FRAMEBUFFER_SRGB
    return vec4(pow(colorLinear.rgb, vec3(1.0 / 2.2)), colorLinear.a);
#else
    return colorLinear;
#endif
}

vec4 toOutput(vec3 colorLinear, float alpha) {
#ifndef SI_FRAMEBUFFER_SRGB
    return vec4(pow(colorLinear, vec3(1.0 / 2.2)), alpha);
#else
    return vec4(colorLinear, alpha);
#endif
}
)";

// The constants are defined in each stage of a program, so the S_VERTEX_COLOR test here and the
// one in kUnlitFrag agree, and vColor is either written and read or absent on both sides.
const char* const kUnlitVert = R"(#version 330
in vec3 position;
in vec3 normal;
in vec4 uv;
out vec2 vUV;
#ifdef S_VERTEX_COLOR
in vec4 vertex_color;
out vec4 vColor;
#endif
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_projection * g_view * g_model * vec4(position, 1.0);
    vUV = uv.xy;
#ifdef S_VERTEX_COLOR
    vColor = vertex_color;
#endif
}
)";

// Multiplies in linear space: the texel is decoded first and toOutput comes last. Vertex colours
// are not decoded, so they have to be linear already.
const char* const kUnlitFrag = R"(#version 330
out vec4 fragColor;
in vec2 vUV;
#ifdef S_VERTEX_COLOR
in vec4 vColor;
#endif

uniform vec4 color;
uniform sampler2D tex;

#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = color * toLinear(texture(tex, vUV));
#ifdef S_VERTEX_COLOR
    fragColor = fragColor * vColor;
#endif
    fragColor = toOutput(fragColor);
}
)";

// Uses neither view nor projection, so g_model has to map the mesh straight to clip space; with an
// identity matrix, positions from -1 to 1 fill the viewport.
const char* const kBlitVert = R"(#version 330
in vec3 position;
in vec3 normal;
in vec4 uv;
out vec2 vUV;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_model * vec4(position, 1.0);
    vUV = uv.xy;
}
)";

// Decoding and encoding cancel out when neither side has sRGB support: 0.5 is raised to 2.2 and
// then to 1/2.2, giving 0.5 again. The pair matters when just one side converts in hardware.
const char* const kBlitFrag = R"(#version 330
out vec4 fragColor;
in vec2 vUV;

uniform sampler2D tex;

#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = toOutput(toLinear(texture(tex, vUV)));
}
)";

const char* const kSpriteVert = R"(#version 330
in vec3 position;
in vec4 uv;
in vec4 vertex_color;
out vec2 vUV;
out vec4 vColor;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_projection * g_view * g_model * vec4(position, 1.0);
    vUV = uv.xy;
    vColor = vertex_color;
}
)";

const char* const kSpriteFrag = R"(#version 330
out vec4 fragColor;
in vec2 vUV;
in vec4 vColor;

uniform sampler2D tex;

#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = toOutput(vColor * toLinear(texture(tex, vUV)));
}
)";

const char* const kShadowVert = R"(#version 330
in vec3 position;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_projection * g_view * g_model * vec4(position, 1.0);
}
)";

// Without depth attachments the depth is packed into RGBA (the inverse of unpackDepth).
const char* const kShadowFrag = R"(#version 330
out vec4 fragColor;

void main(void) {
#ifdef SI_FBO_DEPTH_ATTACHMENT
    fragColor = vec4(0.0, 0.0, 0.0, 0.0);
#else
    const vec4 bitShift = vec4(256.0 * 256.0 * 256.0, 256.0 * 256.0, 256.0, 1.0);
    const vec4 bitMask = vec4(0.0, 1.0 / 256.0, 1.0 / 256.0, 1.0 / 256.0);
    vec4 packed = fract(gl_FragCoord.z * bitShift);
    packed -= packed.xxyz * bitMask;
    fragColor = packed;
#endif
}
)";

// The position doubles as the lookup direction. Replacing the fourth column of the view matrix
// removes the camera's translation, so the sky turns with the camera but never comes nearer.
// g_model stands leftmost, where a projection normally goes, and g_projection is not used, so the
// caller has to supply the projection through g_model.
const char* const kSkyboxVert = R"(#version 330
in vec3 position;
out vec3 vDirection;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    vDirection = position;
    mat4 viewNoTranslation = g_view;
    viewNoTranslation[3] = vec4(0.0, 0.0, 0.0, 1.0);
    gl_Position = g_model * viewNoTranslation * vec4(position, 1.0);
}
)";

const char* const kSkyboxFrag = R"(#version 330
out vec4 fragColor;
in vec3 vDirection;

uniform vec4 color;
uniform samplerCube tex;

#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = toOutput(color * toLinear(texture(tex, vDirection)));
}
)";

// Blends by the height of the view direction. At the horizon d.y is 0 and horizonColor remains;
// with skyPow 1 and d.y 0.5 the sky is an even mix. The lower half uses -d.y, since pow needs a
// base that is not negative. The glow is the squared cosine of the angle to sun and is added to
// the upper half alone.
const char* const kSkyboxProcFrag = R"(#version 330
out vec4 fragColor;
in vec3 vDirection;

uniform vec4 skyColor;
uniform vec4 horizonColor;
uniform vec4 groundColor;
uniform float skyPow;
uniform float sunIntensity;
uniform float groundPow;

#pragma include "global_uniforms_incl.glsl"
#pragma include "sre_utils_incl.glsl"

void main(void) {
    vec3 sun = vec3(1.0, 1.0, 1.0);
    for (int i = SI_LIGHTS - 1; i >= 0; i--) {
        if (g_lightPosType[i].w == 1.0) sun = g_lightPosType[i].xyz;
    }
    vec3 d = normalize(vDirection);
    vec3 c;
    if (d.y > 0.0) {
        c = mix(horizonColor.rgb, skyColor.rgb, pow(d.y, skyPow));
        float s = max(0.0, dot(d, normalize(sun)));
        c += vec3(1.0) * s * s * sunIntensity;
    } else {
        c = mix(horizonColor.rgb, groundColor.rgb, pow(-d.y, groundPow));
    }
    fragColor = toOutput(c, 1.0);
}
)";

const char* const kDebugNormalVert = R"(#version 330
in vec3 position;
in vec3 normal;
out vec3 vNormal;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_projection * g_view * g_model * vec4(position, 1.0);
    vNormal = normal;
}
)";

// Shifts components from the range -1 to 1 into 0 to 1: the normal (0, 0, 1) becomes (0.5, 0.5, 1)
// before output encoding. The normal is in object space, as the vertex stage passes it on
// untransformed.
const char* const kDebugNormalFrag = R"(#version 330
out vec4 fragColor;
in vec3 vNormal;
#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = toOutput(vNormal * 0.5 + 0.5, 1.0);
}
)";

const char* const kDebugUvVert = R"(#version 330
in vec3 position;
in vec4 uv;
out vec4 vUV;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_projection * g_view * g_model * vec4(position, 1.0);
    vUV = uv;
}
)";

const char* const kDebugUvFrag = R"(#version 330
out vec4 fragColor;
in vec4 vUV;
#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = toOutput(vUV.xyz, 1.0);
}
)";

const char* const kDebugTangentVert = R"(#version 330
in vec3 position;
in vec4 tangent;
out vec4 vTangent;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_projection * g_view * g_model * vec4(position, 1.0);
    vTangent = tangent;
}
)";

// Multiplying by w makes handedness visible: tangent (1, 0, 0) with w 1 gives (1, 0.5, 0.5), and
// with w -1 gives (0, 0.5, 0.5).
const char* const kDebugTangentFrag = R"(#version 330
out vec4 fragColor;
in vec4 vTangent;
#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = toOutput(vTangent.xyz * vTangent.w * 0.5 + 0.5, 1.0);
}
)";

// Must be included after global_uniforms_incl.glsl, whose light arrays it reads. A point light
// fades as (1 - distance / range) to the power 1.5, so range 10 at distance 5 gives about 0.35.
// Only light 0 can be shadowed, and only if it is directional. The packed shadow path divides by w
// itself, which textureProj does for the depth texture path. computeLight takes ambient as a floor
// through max and does not add it: ambient 0.2 against light 0.1 gives 0.2.
const char* const kLightIncl = R"(#ifdef S_SHADOW
in vec4 vShadowmapCoord;
#ifdef SI_FBO_DEPTH_ATTACHMENT
uniform sampler2DShadow shadowMap;
#else
uniform sampler2D shadowMap;
#endif
#endif
in vec4 vLightDir[SI_LIGHTS];
uniform vec4 specularity;

float unpackDepth(const in vec4 rgba_depth) {
    const vec4 bit_shift = vec4(1.0 / (256.0 * 256.0 * 256.0), 1.0 / (256.0 * 256.0), 1.0 / 256.0, 1.0);
    return dot(rgba_depth, bit_shift);
}

float getShadow() {
#ifdef S_SHADOW
#ifdef SI_FBO_DEPTH_ATTACHMENT
    return textureProj(shadowMap, vShadowmapCoord);
#else
    vec3 coord = vShadowmapCoord.xyz / vShadowmapCoord.w;
    float depth = unpackDepth(texture(shadowMap, coord.xy));
    return depth > coord.z ? 1.0 : 0.0;
#endif
#else
    return 0.0;
#endif
}

vec3 lightDirectionAndAttenuation(vec4 lightPosType, float lightRange, vec3 pos, bool shadow, out float attenuation) {
    if (lightPosType.w == 0.0) {
        attenuation = 1.0;
#ifdef S_SHADOW
        if (shadow) attenuation = getShadow();
#endif
        return lightPosType.xyz;
    } else if (lightPosType.w == 1.0) {
        vec3 toLight = lightPosType.xyz - pos;
        float distance = length(toLight);
        if (lightRange <= 0.0) {
            attenuation = 1.0;
        } else if (distance >= lightRange) {
            attenuation = 0.0;
        } else {
            attenuation = pow(1.0 - distance / lightRange, 1.5);
        }
        return toLight / distance;
    }
    attenuation = 0.0;
    return vec3(0.0);
}

vec3 computeLight(vec3 wsPos, vec3 wsCameraPos, vec3 normal, out vec3 specularityOut, bool phong) {
    specularityOut = vec3(0.0);
    vec3 lightColor = vec3(0.0);
    vec3 cameraDir = normalize(wsCameraPos - wsPos);
    for (int i = 0; i < SI_LIGHTS; i++) {
        float attenuation;
        vec3 lightDirection = lightDirectionAndAttenuation(g_lightPosType[i], g_lightColorRange[i].w, wsPos, i == 0, attenuation);
        if (attenuation <= 0.0) continue;
        float diffuse = dot(lightDirection, normal);
        if (diffuse > 0.0) lightColor += attenuation * diffuse * g_lightColorRange[i].xyz;
        if (specularity.a > 0.0) {
            float p = phong ? dot(cameraDir, reflect(-lightDirection, normal))
                            : dot(normal, normalize(lightDirection + cameraDir));
            if (p > 0.0) specularityOut += specularity.rgb * pow(p, specularity.a) * attenuation;
        }
    }
    return max(g_ambientLight.xyz, lightColor);
}

vec3 computeLightBlinnPhong(vec3 wsPos, vec3 wsCameraPos, vec3 normal, out vec3 specularityOut) {
    return computeLight(wsPos, wsCameraPos, normal, specularityOut, false);
}

vec3 computeLightPhong(vec3 wsPos, vec3 wsCameraPos, vec3 normal, out vec3 specularityOut) {
    return computeLight(wsPos, wsCameraPos, normal, specularityOut, true);
}
)";

// Serves both stages, with the SI_ stage macro choosing the half that is compiled. The fragment
// half reads vNormal and, for normal maps, vUV and vWsPos, so the including shader must declare
// them above the include. Without S_TANGENTS the tangent is derived from screen-space derivatives
// of position and uv, then made perpendicular to the normal. The sample skips toLinear because it
// holds a vector, not a colour: (0.5, 0.5, 1) decodes to (0, 0, 1), the unchanged surface normal.
// normalScale bends x and y alone.
const char* const kNormalMapIncl = R"(#ifdef SI_VERTEX
mat3 computeTBN(mat3 model_it, vec3 normal, vec4 tangent) {
    vec3 N = normalize(model_it * normal);
    vec3 T = normalize(model_it * tangent.xyz);
    vec3 B = cross(N, T) * tangent.w;
    return mat3(T, B, N);
}
#endif
#ifdef SI_FRAGMENT
#ifdef S_NORMALMAP
uniform sampler2D normalTex;
uniform float normalScale;
#ifdef S_TANGENTS
in mat3 vTBN;
#endif
#endif
vec3 getNormal() {
#ifdef S_NORMALMAP
#ifdef S_TANGENTS
    mat3 tbn = vTBN;
#else
    vec3 pos_dx = dFdx(vWsPos);
    vec3 pos_dy = dFdy(vWsPos);
    vec3 tex_dx = dFdx(vec3(vUV, 0.0));
    vec3 tex_dy = dFdy(vec3(vUV, 0.0));
    vec3 t = (tex_dy.t * pos_dx - tex_dx.t * pos_dy) / (tex_dx.s * tex_dy.t - tex_dy.s * tex_dx.t);
    vec3 ng = normalize(vNormal);
    t = normalize(t - ng * dot(ng, t));
    vec3 b = normalize(cross(ng, t));
    mat3 tbn = mat3(t, b, ng);
#endif
    vec3 n = texture(normalTex, vUV).rgb;
    n = normalize(tbn * ((2.0 * n - 1.0) * vec3(normalScale, normalScale, 1.0)));
#else
    vec3 n = normalize(vNormal);
#endif
#ifdef S_TWO_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
    return n;
}
#endif
)";

// Shared by the PBR, Blinn-Phong and Phong shaders, so a changed output has to suit all three
// fragment stages. shadowViewProjOffset must already map into the range 0 to 1, because getShadow
// uses the divided xy directly as texture coordinates. vTBN exists only with both constants set,
// the same condition normalmap_incl.glsl applies.
const char* const kStandardVert = R"(#version 330
in vec3 position;
in vec3 normal;
in vec4 uv;
out vec2 vUV;
out vec3 vNormal;
out vec3 vWsPos;
#if defined(S_TANGENTS) && defined(S_NORMALMAP)
in vec4 tangent;
out mat3 vTBN;
#endif
#ifdef S_VERTEX_COLOR
in vec4 vertex_color;
out vec4 vColor;
#endif
#ifdef S_SHADOW
uniform mat4 shadowViewProjOffset;
out vec4 vShadowmapCoord;
#endif
#pragma include "global_uniforms_incl.glsl"
#pragma include "normalmap_incl.glsl"

void main(void) {
    vec4 wsPos = g_model * vec4(position, 1.0);
    vWsPos = wsPos.xyz;
    gl_Position = g_projection * g_view * wsPos;
    vNormal = normalize(g_model_it * normal);
#if defined(S_TANGENTS) && defined(S_NORMALMAP)
    vTBN = computeTBN(g_model_it, normal, tangent);
#endif
    vUV = uv.xy;
#ifdef S_VERTEX_COLOR
    vColor = vertex_color;
#endif
#ifdef S_SHADOW
    vShadowmapCoord = shadowViewProjOffset * wsPos;
#endif
}
)";

// The in variables stand above the includes because getNormal reads them. Specular light is added
// after the surface colour has been multiplied in, so highlights are not tinted by the texture.
const char* const kBlinnPhongFrag = R"(#version 330
out vec4 fragColor;
in vec2 vUV;
in vec3 vNormal;
in vec3 vWsPos;
#ifdef S_VERTEX_COLOR
in vec4 vColor;
#endif

uniform vec4 color;
uniform sampler2D tex;

#pragma include "global_uniforms_incl.glsl"
#pragma include "light_incl.glsl"
#pragma include "normalmap_incl.glsl"
#pragma include "sre_utils_incl.glsl"

void main() {
    vec3 specularLight = vec3(0.0);
    vec3 l = computeLightBlinnPhong(vWsPos, g_cameraPos.xyz, getNormal(), specularLight);
    vec4 c = color * toLinear(texture(tex, vUV));
#ifdef S_VERTEX_COLOR
    c = c * vColor;
#endif
    fragColor = toOutput(c.rgb * l + specularLight, c.a);
}
)";

// Matches kBlinnPhongFrag except for computeLightPhong, which compares the reflected light with
// the camera direction instead of using the half vector.
const char* const kPhongFrag = R"(#version 330
out vec4 fragColor;
in vec2 vUV;
in vec3 vNormal;
in vec3 vWsPos;
#ifdef S_VERTEX_COLOR
in vec4 vColor;
#endif

uniform vec4 color;
uniform sampler2D tex;

#pragma include "global_uniforms_incl.glsl"
#pragma include "light_incl.glsl"
#pragma include "normalmap_incl.glsl"
#pragma include "sre_utils_incl.glsl"

void main() {
    vec3 specularLight = vec3(0.0);
    vec3 l = computeLightPhong(vWsPos, g_cameraPos.xyz, getNormal(), specularLight);
    vec4 c = color * toLinear(texture(tex, vUV));
#ifdef S_VERTEX_COLOR
    c = c * vColor;
#endif
    fragColor = toOutput(c.rgb * l + specularLight, c.a);
}
)";

// Each vertex is a point sprite. The size scales with viewport height relative to 600, and a
// non-zero g_projection[2][3] marks a perspective projection, where it is also divided by eye
// distance: size 60 in a viewport 1200 high, 10 units away, gives 60 * 2 / 10 = 12 pixels. vUVMat
// reads from right to left: centre the point coordinate, rotate by uv.w, move back, scale by the
// tile size uv.z, then shift to the tile corner uv.xy.
const char* const kParticlesVert = R"(#version 330
in vec3 position;
in float particleSize;
in vec4 uv;
in vec4 vertex_color;
out mat3 vUVMat;
out vec4 vColor;
out vec3 uvSize;
#pragma include "global_uniforms_incl.glsl"

mat3 translate(vec2 p) {
    return mat3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, p.x, p.y, 1.0);
}

mat3 rotate(float rad) {
    float s = sin(rad);
    float c = cos(rad);
    return mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);
}

mat3 scale(float s) {
    return mat3(s, 0.0, 0.0, 0.0, s, 0.0, 0.0, 0.0, 1.0);
}

void main(void) {
    vec4 pos = vec4(position, 1.0);
    vec4 eyeSpacePos = g_view * g_model * pos;
    gl_Position = g_projection * eyeSpacePos;
    gl_PointSize = particleSize * (g_viewport.y / 600.0);
    if (g_projection[2][3] != 0.0) gl_PointSize = gl_PointSize / -eyeSpacePos.z;
    vUVMat = translate(uv.xy) * scale(uv.z) * translate(vec2(0.5, 0.5)) * rotate(uv.w) * translate(vec2(-0.5, -0.5));
    vColor = vertex_color;
    uvSize = uv.xyz;
}
)";

// Rotation can carry the corners of the point outside its tile. Those fragments are discarded, or
// they would show neighbouring tiles of the texture.
const char* const kParticlesFrag = R"(#version 330
out vec4 fragColor;
in mat3 vUVMat;
in vec4 vColor;
in vec3 uvSize;

uniform sampler2D tex;

#pragma include "global_uniforms_incl.glsl"
#pragma include "sre_utils_incl.glsl"

void main(void) {
    vec2 uv = (vUVMat * vec3(gl_PointCoord, 1.0)).xy;
    if (uv.x < uvSize.x || uv.y < uvSize.y || uv.x > uvSize.x + uvSize.z || uv.y > uvSize.y + uvSize.z) discard;
    fragColor = toOutput(vColor * toLinear(texture(tex, uv)));
}
)";

// metallicRoughness holds metallic in x and roughness in y; the map scales them by its b and g
// channels. The lower roughness limit of 0.04 keeps a2 above zero: with a2 at 0 and NdotH at 1, f
// would be 0 and D would divide by it. Metals lose their diffuse part and reflect in the base
// colour, while non-metals reflect 0.04, which times 25 gives full reflectance at grazing angles.
// Ambient is added to the sum here, not used as a floor as in computeLight.
const char* const kPbrFrag = R"(#version 330
#extension GL_EXT_shader_texture_lod : enable
#extension GL_OES_standard_derivatives : enable
out vec4 fragColor;
in vec2 vUV;
in vec3 vNormal;
in vec3 vWsPos;
#ifdef S_VERTEX_COLOR
in vec4 vColor;
#endif

uniform vec4 color;
uniform vec4 metallicRoughness;
uniform sampler2D tex;
#ifdef S_METALROUGHNESSMAP
uniform sampler2D mrTex;
#endif
#ifdef S_EMISSIVEMAP
uniform sampler2D emissiveTex;
uniform vec4 emissiveFactor;
#endif
#ifdef S_OCCLUSIONMAP
uniform sampler2D occlusionTex;
uniform float occlusionStrength;
#endif

#pragma include "global_uniforms_incl.glsl"
#pragma include "light_incl.glsl"
#pragma include "normalmap_incl.glsl"
#pragma include "sre_utils_incl.glsl"

const float M_PI = 3.141592653589793;

void main(void) {
    float perceptualRoughness = metallicRoughness.y;
    float metallic = metallicRoughness.x;
#ifdef S_METALROUGHNESSMAP
    vec4 mrSample = texture(mrTex, vUV);
    perceptualRoughness = mrSample.g * perceptualRoughness;
    metallic = mrSample.b * metallic;
#endif
    perceptualRoughness = clamp(perceptualRoughness, 0.04, 1.0);
    metallic = clamp(metallic, 0.0, 1.0);
    float alphaRoughness = perceptualRoughness * perceptualRoughness;
#ifdef S_NO_BASECOLORMAP
    vec4 baseColor = color;
#else
    vec4 baseColor = toLinear(texture(tex, vUV)) * color;
#endif
#ifdef S_VERTEX_COLOR
    baseColor = baseColor * vColor;
#endif
    vec3 diffuseColor = baseColor.rgb * (vec3(1.0) - vec3(0.04)) * (1.0 - metallic);
    vec3 specularColor = mix(vec3(0.04), baseColor.rgb, metallic);
    float reflectance = max(max(specularColor.r, specularColor.g), specularColor.b);
    vec3 specularEnvironmentR0 = specularColor;
    vec3 specularEnvironmentR90 = vec3(clamp(reflectance * 25.0, 0.0, 1.0));

    vec3 n = getNormal();
    vec3 v = normalize(g_cameraPos.xyz - vWsPos);
    vec3 c = baseColor.rgb * g_ambientLight.rgb;
    float a2 = alphaRoughness * alphaRoughness;
    for (int i = 0; i < SI_LIGHTS; i++) {
        float attenuation;
        vec3 l = lightDirectionAndAttenuation(g_lightPosType[i], g_lightColorRange[i].w, vWsPos, i == 0, attenuation);
        if (attenuation <= 0.0) continue;
        vec3 h = normalize(l + v);
        float NdotL = clamp(dot(n, l), 0.0001, 1.0);
        float NdotV = abs(dot(n, v)) + 0.0001;
        float NdotH = clamp(dot(n, h), 0.0, 1.0);
        float VdotH = clamp(dot(v, h), 0.0, 1.0);
        vec3 F = specularEnvironmentR0 + (specularEnvironmentR90 - specularEnvironmentR0) * pow(clamp(1.0 - VdotH, 0.0, 1.0), 5.0);
        float gl = 2.0 * NdotL / (NdotL + sqrt(a2 + (1.0 - a2) * (NdotL * NdotL)));
        float gv = 2.0 * NdotV / (NdotV + sqrt(a2 + (1.0 - a2) * (NdotV * NdotV)));
        float G = gl * gv;
        float f = (NdotH * a2 - NdotH) * NdotH + 1.0;
        float D = a2 / (M_PI * f * f);
        vec3 diffuseContrib = (1.0 - F) * diffuseColor / M_PI;
        vec3 specContrib = F * G * D / (4.0 * NdotL * NdotV);
        c += attenuation * NdotL * g_lightColorRange[i].xyz * (diffuseContrib + specContrib);
    }
#ifdef S_OCCLUSIONMAP
    float ao = texture(occlusionTex, vUV).r;
    c = mix(c, c * ao, occlusionStrength);
#endif
#ifdef S_EMISSIVEMAP
    c += toLinear(texture(emissiveTex, vUV)).rgb * emissiveFactor.rgb;
#endif
    fragColor = toOutput(c, baseColor.a);
}
)";

}  // namespace

const std::map<std::string, std::string>& builtInShaderSources() {
  // Built on the first call and kept from then on. Includes sit in the same table as whole shaders
  // because expandIncludes also resolves names through loadResource. Several names share one text,
  // so editing kStandardVert or kSkyboxVert changes more than one shader.
  static const std::map<std::string, std::string> sources{
      {"global_uniforms_incl.glsl", kGlobalUniforms},
      {"sre_utils_incl.glsl", kUtils},
      {"unlit_vert.glsl", kUnlitVert},
      {"unlit_frag.glsl", kUnlitFrag},
      {"blit_vert.glsl", kBlitVert},
      {"blit_frag.glsl", kBlitFrag},
      {"sprite_vert.glsl", kSpriteVert},
      {"sprite_frag.glsl", kSpriteFrag},
      {"shadow_vert.glsl", kShadowVert},
      {"shadow_frag.glsl", kShadowFrag},
      {"skybox_vert.glsl", kSkyboxVert},
      {"skybox_frag.glsl", kSkyboxFrag},
      {"skybox_proc_vert.glsl", kSkyboxVert},
      {"skybox_proc_frag.glsl", kSkyboxProcFrag},
      {"debug_normal_vert.glsl", kDebugNormalVert},
      {"debug_normal_frag.glsl", kDebugNormalFrag},
      {"debug_uv_vert.glsl", kDebugUvVert},
      {"debug_uv_frag.glsl", kDebugUvFrag},
      {"debug_tangent_vert.glsl", kDebugTangentVert},
      {"debug_tangent_frag.glsl", kDebugTangentFrag},
      {"light_incl.glsl", kLightIncl},
      {"normalmap_incl.glsl", kNormalMapIncl},
      {"standard_pbr_vert.glsl", kStandardVert},
      {"standard_pbr_frag.glsl", kPbrFrag},
      {"standard_blinn_phong_vert.glsl", kStandardVert},
      {"standard_blinn_phong_frag.glsl", kBlinnPhongFrag},
      {"standard_phong_vert.glsl", kStandardVert},
      {"standard_phong_frag.glsl", kPhongFrag},
      {"particles_vert.glsl", kParticlesVert},
      {"particles_frag.glsl", kParticlesFrag},
  };
  return sources;
}

std::string loadResource(const std::string& name) {
  // A file on disk wins over a built-in of the same name, which allows overriding a shader without
  // a rebuild. Once the file opens there is no way back to the table: an empty file gives an empty
  // string.
  if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
    std::string bytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
      long size = std::ftell(f);
      if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
        bytes.resize(static_cast<size_t>(size));
        // fread may deliver fewer bytes than asked for, so the string is cut to what was really
        // read.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
      }
    }
    std::fclose(f);
    return bytes;
  }
  const auto& table = builtInShaderSources();
  auto it = table.find(name);
  return it == table.end() ? std::string() : it->second;
}

// [SECTION] Preprocessing

std::string expandIncludes(const std::string& source, std::vector<std::string>& problems,
                           unsigned int stage) {
  // The marker itself has 15 characters, so a shorter text cannot contain it. Text without
  // includes is returned unchanged, with no #line directives added.
  if (source.size() < 15 || source.find("#pragma include") == std::string::npos) return source;
  static const std::regex includeLine("#pragma\\s+include\\s+\"([^\"]*)\"");
  std::string out;
  int includes = 0;
  int lineNumber = 0;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    std::smatch m;
    if (!std::regex_search(line, m, includeLine)) {
      out += line + "\n";
      continue;
    }
    std::string name = m[1].str();
    std::string text = loadResource(name);
    if (text.empty()) {
      problems.push_back("0:" + std::to_string(lineNumber) + " cannot find include file " + name + "##" +
                         std::to_string(stage));
      out += line + "\n";
      continue;
    }
    ++includes;
    // Gives each include a number range of its own: compiler messages in the ten thousands belong
    // to the first include and in the twenty thousands to the second, as long as an include stays
    // under 10000 lines. The pasted text is not scanned again, so an include file cannot include
    // another.
    out += "#line " + std::to_string(includes * 10000 + 1) + "\n" + text + "\n#line " +
           std::to_string(lineNumber) + "\n";
  }
  return out;
}

std::string insertPreprocessorDefines(const std::string& source,
                                      const std::map<std::string, std::string>& specializationConstants,
                                      unsigned int stage, int maxSceneLights, const GraphicsInfo& info) {
  std::string block = "#define SI_LIGHTS " + std::to_string(maxSceneLights) + "\n";
  // At most one stage macro is defined, and normalmap_incl.glsl depends on it to pick its vertex
  // or fragment half.
  switch (stage) {
    case GL_VERTEX_SHADER: block += "#define SI_VERTEX 1\n"; break;
    case GL_FRAGMENT_SHADER: block += "#define SI_FRAGMENT 1\n"; break;
    case GL_GEOMETRY_SHADER: block += "#define SI_GEOMETRY 1\n"; break;
    case GL_TESS_CONTROL_SHADER: block += "#define SI_TESS_CTRL 1\n"; break;
    case GL_TESS_EVALUATION_SHADER: block += "#define SI_TESS_EVAL 1\n"; break;
    default: break;
  }
  // An empty value still makes a valid define, enough for an #ifdef test. The map order makes the
  // lines come out sorted by name.
  for (const auto& [key, value] : specializationConstants) block += "#define " + key + " " + value + "\n";
  if (info.framebufferSrgb) block += "#define SI_FRAMEBUFFER_SRGB 1\n";
  if (info.textureSamplerSrgb) block += "#define SI_TEX_SAMPLER_SRGB 1\n";
  if (info.fboDepthAttachment) block += "#define SI_FBO_DEPTH_ATTACHMENT 1\n";

  // GLSL requires #version ahead of everything else, so the block goes below it, or below the last
  // #extension if that comes later. In kPbrFrag it lands after the second #extension line. A
  // source with neither directive gets the block at the very top.
  size_t version = source.rfind("#version");
  size_t extension = source.rfind("#extension");
  size_t p = std::string::npos;
  if (version != std::string::npos) p = version;
  if (extension != std::string::npos && (p == std::string::npos || extension > p)) p = extension;
  if (p == std::string::npos) return block + "#line 1\n" + source;
  size_t e = source.find('\n', p);
  if (e == std::string::npos) {
    // The directive stands on the last line: the block follows it on a line of its own.
    return source + "\n" + block;
  }
  long lineCount = 0;
  for (size_t i = 0; i < e; ++i) lineCount += source[i] == '\n';
  return source.substr(0, e + 1) + block + "#line " + std::to_string(lineCount + 1) + "\n" +
         source.substr(e + 1);
}

// [SECTION] GLSL ES

std::string translateToGLSLES(const std::string& source, bool vertexShader, int version) {
  std::string text = source;
  const std::string from = "#version 330";
  if (size_t v = text.find(from); v != std::string::npos)
    text.replace(v, from.size(), "#version " + std::to_string(version) + (version > 100 ? " es" : ""));
  // ES fragment shaders have no default precision for float, so declarations without one would not
  // compile; vertex shaders do have a default.
  if (!vertexShader) {
    const std::string precision =
        "\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\nprecision highp int;\nprecision highp int;"
        "\n#else\nprecision mediump float;\nprecision mediump int;\n#endif\n#line 2";
    size_t insertAt = std::string::npos;
    size_t extension = text.rfind("#extension");
    // The insert goes in at the end of the last #extension line, or of the first line if there is
    // none. Its text begins with a line break and ends without one, so the break already present
    // closes it.
    insertAt = text.find('\n', extension == std::string::npos ? 0 : extension);
    if (insertAt == std::string::npos) {
      LOG_ERROR("insertPrecisionPos invalid");
      text.insert(0, precision);
    } else {
      text.insert(insertAt, precision);
    }
  }
  if (version == 100) {
    if (vertexShader) {
      // GLSL ES 1.00 has no in or out for stage variables. Matching from the line break limits the
      // change to words that start a line, which leaves function parameters such as out vec3
      // specularityOut in light_incl.glsl alone.
      text = std::regex_replace(text, std::regex("\\n\\s*out\\b"), "\nvarying");
      text = std::regex_replace(text, std::regex("\\n\\s*in\\b"), "\nattribute");
    } else {
      // Version 1.00 writes to the built-in gl_FragColor, which must not be declared. The rename
      // turns the declaration into out vec4 gl_FragColor; and the next step makes it a comment.
      text = std::regex_replace(text, std::regex("\\bfragColor\\b"), "gl_FragColor");
      text = std::regex_replace(text, std::regex("\\n\\s*out\\b"), "\n// out");
      text = std::regex_replace(text, std::regex("\\n\\s*in\\b"), "\nvarying");
    }
    // Version 1.00 names its lookup functions after the sampler type, which the call itself does
    // not show. So the declarations are collected first: uniform samplerCube tex; records Cube for
    // tex, and each texture(tex, becomes textureCube(tex, in the loop below.
    static const std::regex sampler("\\s*uniform\\s+sampler([\\w]*)\\s+([\\w_]*)\\s*;.*");
    std::map<std::string, std::string> samplers;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_search(line, m, sampler)) samplers[m[2].str()] = m[1].str();
    }
    for (const auto& [samplerName, kind] : samplers)
      text = std::regex_replace(text, std::regex("texture\\s*\\(\\s*" + samplerName + "\\s*,"),
                                "texture" + kind + "(" + samplerName + ",");
  }
  return text;
}

}  // namespace sre::detail
