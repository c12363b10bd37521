// Texture: builder, upload, sampler settings, default textures, image loading with stb_image.
#include "sre/Texture.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include <stb_image.h>

#include "ShaderSource.hpp"
#include "sre/Log.hpp"
#include "sre/Renderer.hpp"

namespace sre {

using TextureBuilder = Texture::TextureBuilder;

// [SECTION] Builder

TextureBuilder Texture::create() { return TextureBuilder(); }

// The texture name is generated up front, so the builder owns a GL object from construction until
// build() hands it to a Texture or the destructor deletes it. Where the context cannot decode sRGB
// in the sampler, the colour space starts as Gamma, which makes uploadDefinition pick the plain
// RGB and RGBA formats.
TextureBuilder::TextureBuilder() {
  if (Renderer::instance == nullptr) LOG_FATAL("Cannot instantiate sre::Texture before sre::Renderer is created.");
  if (!Renderer::graphicsInfo().textureSamplerSrgb) samplerColorspace = SamplerColorspace::Gamma;
  glGenTextures(1, &textureId);
}

TextureBuilder::TextureBuilder(TextureBuilder&& o) noexcept
    : depthPrecision(o.depthPrecision), name(std::move(o.name)), transparent(o.transparent),
      generateMipmaps(o.generateMipmaps), filterSampling(o.filterSampling), wrap(o.wrap), dumpDebug(o.dumpDebug),
      samplerColorspace(o.samplerColorspace), target(o.target), textureId(o.textureId),
      imageUnreadable(o.imageUnreadable), textureTypeData(std::move(o.textureTypeData)) {
  // A zero id marks a builder that owns nothing; without this reset both builders would delete the
  // same GL texture.
  o.textureId = 0;
}

TextureBuilder::~TextureBuilder() {
  // The id is still set here when build() was never called or returned null for an unreadable
  // image, so the unused name is freed.
  if (textureId != 0 && Renderer::instance != nullptr) glDeleteTextures(1, &textureId);
}

TextureBuilder& TextureBuilder::withFile(std::string_view filename) {
  std::string path(filename);
  // Set before loading, so that the error logged by build() for an unreadable image can still name
  // the file. A name given earlier is kept.
  if (name.empty()) name = path;
  TextureDefinition d;
  // The image is read at once and flipped, because GL takes the first row of an upload as the
  // bottom of the texture. A failed read only raises imageUnreadable, so the call chain goes on
  // and build() reports it by returning null.
  d.data = loadImageFromFile(path, d.format, d.transparent, d.width, d.height, d.channels, true);
  if (d.data.empty()) {
    imageUnreadable = true;
    return *this;
  }
  d.resourceName = path;
  transparent = d.transparent;
  textureTypeData[GL_TEXTURE_2D] = std::move(d);
  return *this;
}

TextureBuilder& TextureBuilder::withFileCubemap(std::string filename, CubemapSide side) {
  TextureDefinition d;
  // Faces are stored unflipped, unlike the 2D images of withFile, since cube map faces are
  // addressed with a top-left origin.
  d.data = loadImageFromFile(filename, d.format, d.transparent, d.width, d.height, d.channels, false);
  if (d.data.empty()) {
    imageUnreadable = true;
    return *this;
  }
  d.resourceName = filename;
  // The side is added to the +X face constant, so the values of CubemapSide must follow GL's face
  // order: +X, -X, +Y, -Y, +Z, -Z. Loading the same side twice keeps the later image.
  textureTypeData[GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<uint32_t>(side)] = std::move(d);
  return *this;
}

namespace {
// Null yields an empty vector, which uploadDefinition passes on as a null pointer: GL then
// allocates storage of the given size with undefined contents.
std::vector<uint8_t> copyBytes(const uint8_t* data, size_t n) {
  return data == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(data, data + n);
}
}  // namespace

// The pixels are copied, so the caller may free them right after the call. Rows must be tightly
// packed, four bytes per pixel, bottom row first. The transparent flag is the builder's value at
// this moment, possibly left by an earlier withFile.
TextureBuilder& TextureBuilder::withRGBAData(const uint8_t* data, int w, int h) {
  textureTypeData[GL_TEXTURE_2D] = TextureDefinition{w, h, transparent, 4, GL_RGBA, "memory",
                                                     copyBytes(data, static_cast<size_t>(w) * h * 4)};
  return *this;
}

TextureBuilder& TextureBuilder::withRGBData(const uint8_t* data, int w, int h) {
  textureTypeData[GL_TEXTURE_2D] = TextureDefinition{w, h, transparent, 3, GL_RGB, "memory",
                                                     copyBytes(data, static_cast<size_t>(w) * h * 3)};
  return *this;
}

TextureBuilder& TextureBuilder::withWhiteData(int w, int h) {
  std::vector<uint8_t> white(static_cast<size_t>(w) * h * 4, 255);
  return withRGBAData(white.data(), w, h);
}

TextureBuilder& TextureBuilder::withWhiteCubemapData(int w, int h) {
  // Fills all six faces; build() looks at them only when there is no GL_TEXTURE_2D entry, so a 2D
  // image set on the same builder wins.
  for (uint32_t i = 0; i < 6; ++i)
    textureTypeData[GL_TEXTURE_CUBE_MAP_POSITIVE_X + i] = TextureDefinition{
        w, h, transparent, 4, GL_RGBA, "CubeWhite", std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255)};
  return *this;
}

TextureBuilder& TextureBuilder::withDepth(int w, int h, DepthPrecision precision) {
  // A precision other than None sends build() down its depth branch, which takes only the size
  // from this entry; channels, format and data are therefore left empty.
  depthPrecision = precision;
  textureTypeData[GL_TEXTURE_2D] = TextureDefinition{w, h, false, 0, 0, "DepthTexture", {}};
  return *this;
}

TextureBuilder& TextureBuilder::withFilterSampling(bool enable) {
  filterSampling = enable;
  return *this;
}
TextureBuilder& TextureBuilder::withGenerateMipmaps(bool enable) {
  generateMipmaps = enable;
  return *this;
}
TextureBuilder& TextureBuilder::withWrapUV(Wrap w) {
  wrap = w;
  return *this;
}
TextureBuilder& TextureBuilder::withSamplerColorspace(SamplerColorspace s) {
  samplerColorspace = s;
  return *this;
}
TextureBuilder& TextureBuilder::withName(const std::string& n) {
  name = n;
  return *this;
}
TextureBuilder& TextureBuilder::withDumpDebug() {
  dumpDebug = true;
  return *this;
}

// Needs target to be set by build() first: binding takes the texture's target, while the upload
// names a face. The two are equal for a 2D texture but differ for a cube map, which is bound once
// as a whole and filled through six face targets.
void TextureBuilder::uploadDefinition(uint32_t face, const TextureDefinition& d) {
  glBindTexture(target, textureId);
  if (dumpDebug) {
    // std::dec below changes the shared stream, so its flags are saved and put back after the
    // dump.
    std::ios_base::fmtflags flags = std::cout.flags();
    std::cout << "Width " << d.width << "\nHeight " << d.height << "\nTransparent " << (d.transparent ? 1 : 0)
              << "\nBytesPerPixel " << d.channels << "\nFormat " << d.format << "\nResourcename " << d.resourceName
              << "\nData";
    size_t row = static_cast<size_t>(d.channels) * d.width;
    for (size_t i = 0; i < d.data.size(); ++i) {
      // Starts a new output line per pixel row: a 2 by 2 RGBA image has 8 bytes per row, so breaks
      // come before bytes 0 and 8. The test for zero avoids a modulo by zero when width or
      // channels is 0.
      if (row != 0 && i % row == 0) std::cout << "\n";
      std::cout << std::dec << static_cast<int>(d.data[i]) << " ";
    }
    std::cout << "\n";
    std::cout.flags(flags);
  }
  GLint internalFormat;
  // With an sRGB format the sampler converts colours to linear when the shader reads them; with
  // the plain formats the shader gets the stored values unchanged.
  if (samplerColorspace == SamplerColorspace::Linear)
    internalFormat = d.channels == 4 ? GL_SRGB8_ALPHA8 : GL_SRGB8;
  else
    internalFormat = d.channels == 4 ? GL_RGBA : GL_RGB;
  // Rows here have no padding, but GL's default alignment of 4 expects it: an RGB image 3 pixels
  // wide has 9-byte rows, GL would step 12 and read skewed rows past the end of the buffer. The
  // previous setting is restored for other uploads.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(face, 0, internalFormat, d.width, d.height, 0, d.format, GL_UNSIGNED_BYTE,
               d.data.empty() ? nullptr : d.data.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Usable once per builder: on success the GL name passes to the Texture and the id becomes 0,
// which the first check detects on a second call.
std::shared_ptr<Texture> TextureBuilder::build() {
  if (textureId == 0) LOG_FATAL("Texture has already been built");
  if (name.empty()) name = "Unnamed Texture";
  if (imageUnreadable) {
    // The reason was logged when the image was read; a texture of undefined pixels helps nobody.
    LOG_ERROR("Texture '%s' not built: its image could not be read.", name.c_str());
    return nullptr;
  }
  int width = 0, height = 0;
  // Stays 0 until a branch finds data to upload, which is how the check after the branches
  // recognises an empty builder.
  target = 0;
  if (depthPrecision == DepthPrecision::None) {
    auto twoD = textureTypeData.find(GL_TEXTURE_2D);
    if (twoD != textureTypeData.end()) {
      target = GL_TEXTURE_2D;
      uploadDefinition(GL_TEXTURE_2D, twoD->second);
      width = twoD->second.width;
      height = twoD->second.height;
    } else {
      // Faces that were not supplied are skipped, and the texture's size is that of the last face
      // present.
      for (uint32_t i = 0; i < 6; ++i) {
        auto face = textureTypeData.find(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i);
        if (face == textureTypeData.end()) continue;
        target = GL_TEXTURE_CUBE_MAP;
        uploadDefinition(face->first, face->second);
        width = face->second.width;
        height = face->second.height;
      }
    }
  } else {
    const GraphicsInfo& info = Renderer::graphicsInfo();
    if (info.openGlEs && info.glVersionMajor <= 2) LOG_FATAL("Depth texture not supported");
    auto twoD = textureTypeData.find(GL_TEXTURE_2D);
    if (twoD != textureTypeData.end()) {
      struct Format {
        GLenum format;
        GLint internalFormat;
        GLenum type;
      };
      // Indexed by the numeric value of depthPrecision, so the rows must stay in the order of the
      // enumerators 0 to 6. Format and type must suit the internal format even though no pixels
      // are passed.
      static const Format formats[7] = {
          {GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT16, GL_UNSIGNED_SHORT},
          {GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT24, GL_UNSIGNED_INT},
          {GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT32, GL_UNSIGNED_INT},
          {GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT32F, GL_FLOAT},
          {GL_DEPTH_STENCIL, GL_DEPTH24_STENCIL8, GL_UNSIGNED_INT_24_8},
          {GL_DEPTH_STENCIL, GL_DEPTH32F_STENCIL8, GL_FLOAT_32_UNSIGNED_INT_24_8_REV},
          {GL_STENCIL_INDEX, GL_STENCIL_INDEX8, GL_UNSIGNED_BYTE},
      };
      int p = static_cast<int>(depthPrecision);
      if (p < 0 || p > 6) {
        std::fputs("assertion `false && \"Invalid depth/stencil format\"' failed", stderr);
        logAssert(__func__, __FILE__, __LINE__);
      }
      target = GL_TEXTURE_2D;
      width = twoD->second.width;
      height = twoD->second.height;
      glBindTexture(target, textureId);
      glTexImage2D(target, 0, formats[p].internalFormat, width, height, 0, formats[p].format, formats[p].type, nullptr);
      // Sampling returns the result of a comparison instead of the depth, as shadow samplers
      // expect: with 0.5 stored, a reference of 0.4 passes and 0.6 fails.
      glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      // A border depth of 1 is the farthest value, so with ClampToBorder a lookup outside the map
      // passes the comparison for references up to 1.
      const float border[4] = {1, 1, 1, 1};
      glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, border);
    }
  }
  if (target == 0) {
    LOG_FATAL("Texture contains no data");
  }
  std::shared_ptr<Texture> texture(new Texture(textureId, width, height, target, name));
  texture->transparent = transparent;
  texture->samplerColorspace = samplerColorspace;
  texture->depthPrecision = depthPrecision;
  texture->wrap = wrap;
  // Must come before updateTextureSampler, which picks a mipmapped minification filter only when
  // the generateMipmap flag is already set. It also relies on the texture still being bound from
  // the upload above.
  if (generateMipmaps) texture->invokeGenerateMipmap();
  texture->updateTextureSampler(filterSampling, wrap);
  // Ownership now lies with the Texture; otherwise the builder's destructor would delete the name
  // in use.
  textureId = 0;
  return texture;
}

// [SECTION] Texture

Texture::Texture(uint32_t id, int w, int h, uint32_t t, std::string n)
    : width(w), height(h), target(t), name(std::move(n)), textureId(id) {
  Renderer* r = Renderer::instance;
  if (r == nullptr) LOG_FATAL("Cannot instantiate sre::Texture before sre::Renderer is created.");
  r->renderStats.textureCount++;
  r->renderStats.textureBytes += getDataSize();
  r->renderStats.textureBytesAllocated += getDataSize();
  // The renderer keeps a plain pointer, not a share of ownership, so the destructor has to take it
  // out again.
  r->textures.push_back(this);
}

Texture::~Texture() {
  Renderer* r = Renderer::instance;
  // Without a renderer there are no statistics or list to update, and no GL call is made.
  if (r == nullptr) return;
  r->renderStats.textureCount--;
  r->renderStats.textureBytes -= getDataSize();
  r->renderStats.textureBytesDeallocated += getDataSize();
  r->textures.erase(std::remove(r->textures.begin(), r->textures.end(), this), r->textures.end());
  glDeleteTextures(1, &textureId);
}

bool Texture::isCubemap() const { return target == GL_TEXTURE_CUBE_MAP; }

// An estimate that counts 4 bytes per pixel whatever the real format. A mip chain adds about a
// third (1/4 + 1/16 + ...): 128 by 128 gives 65536 + 21845 = 87381 bytes.
int Texture::getDataSize() const {
  int32_t size = width * height * 4;
  if (generateMipmap) size += static_cast<int32_t>(size * 0.33333334f);
  if (isCubemap()) size *= 6;
  return size;
}

void Texture::updateTextureSampler(bool filter, Wrap w) {
  filterSampling = filter;
  wrap = w;
  glBindTexture(target, textureId);
  GLint mode;
  switch (w) {
    case Wrap::Repeat: mode = GL_REPEAT; break;
    case Wrap::ClampToBorder: mode = GL_CLAMP_TO_BORDER; break;
    case Wrap::Mirror: mode = GL_MIRRORED_REPEAT; break;
    default: mode = GL_CLAMP_TO_EDGE; break;
  }
  glTexParameteri(target, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, mode);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter ? GL_LINEAR : GL_NEAREST);
  // Mipmaps are used only with filtering on. The filter is set in every case because GL's default
  // one needs mipmaps, and a texture without them would count as incomplete.
  GLint minification = filter ? (generateMipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST;
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
}

// Does not bind: the caller must have this texture bound to target, as build() has after its
// upload and ReGenerateMipmaps arranges itself.
void Texture::invokeGenerateMipmap() {
  generateMipmap = true;
  glGenerateMipmap(target);
}

void Texture::ReGenerateMipmaps() {
  glBindTexture(target, textureId);
  invokeGenerateMipmap();
}

std::vector<char> Texture::getRawImage() {
  SRE_ASSERT(!isDepthTexture());
  SRE_ASSERT(!isCubemap());
  // GL converts to RGBA on reading, so the buffer is 4 bytes per pixel even for an RGB texture.
  // Rows come bottom first.
  std::vector<char> pixels(static_cast<size_t>(width) * height * 4, 0);
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  // RGBA rows are multiples of 4, but a pack alignment of 8 would still pad odd widths: 3 pixels
  // take 12 bytes and would be written as 16, overrunning the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glBindTexture(GL_TEXTURE_2D, textureId);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  return pixels;
}

uint32_t Texture::getFormat(int channels) {
  switch (channels) {
    case 3: return GL_RGB;
    case 4: return GL_RGBA;
    case 1: LOG_ERROR("Grayscale image will display incorrectly -- converted to RGB"); return GL_RGB;
    case 2: LOG_ERROR("Grayscale image with alpha will display incorrectly -- convert to RGBA"); return GL_RGB;
    default: LOG_ERROR("Unknown image format"); return GL_RGBA;
  }
}

// Returns tightly packed 8-bit pixels, or an empty vector after logging the reason. The format,
// transparent and channels outputs are written only on success; width and height may already have
// changed on failure.
std::vector<uint8_t> Texture::loadImageFromFile(const std::string& path, uint32_t& format, bool& transparent,
                                                int& width, int& height, int& channels, bool flip) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    LOG_ERROR("%s", ("Cannot load texture from file '" + path + "'. Unable to open file.").c_str());
    return {};
  }
  int fileChannels = 0;
  std::vector<uint8_t> result;
  if (stbi_info_from_file(file, &width, &height, &fileChannels) != 0) {
    // Grey is widened to RGB and grey with alpha to RGBA by the decoder, so getFormat is given 3
    // or 4 here and its grey cases are not reached.
    int wanted = fileChannels == 1 ? 3 : fileChannels == 2 ? 4 : fileChannels;
    std::fseek(file, 0, SEEK_SET);
    int actual = 0;
    stbi_uc* data = stbi_load_from_file(file, &width, &height, &actual, wanted);
    if (data != nullptr) {
      // Flipped here rather than through the decoder's process-wide flag.
      size_t row = static_cast<size_t>(width) * wanted;
      result.resize(row * height);
      // Copies row by row, reversing the order when flip is set: with height 3, row 0 goes to 2,
      // row 1 stays and row 2 goes to 0.
      for (int y = 0; y < height; ++y)
        std::copy(data + row * y, data + row * (y + 1), result.begin() + row * (flip ? height - 1 - y : y));
      stbi_image_free(data);
      // The channel count of the buffer, not of the file, since uploadDefinition derives its row
      // length and internal format from it.
      channels = wanted;
      format = getFormat(wanted);
      // Tells that an alpha channel exists, not that some pixel is actually see-through.
      transparent = wanted == 2 || wanted == 4;
    }
  }
  std::fclose(file);
  if (result.empty()) {
    const char* reason = stbi_failure_reason();
    LOG_ERROR("%s", ("Cannot load texture from file '" + path + "'. " + (reason ? reason : "unknown reason") + ".").c_str());
  }
  return result;
}

// [SECTION] Default textures

std::shared_ptr<Texture> Texture::getWhiteTexture() {
  static detail::RendererCache<Texture> cache;
  // A reference to the cached pointer, so the assignment below fills the cache itself. The
  // shutdown hook resets only that pointer; a caller's copy keeps the texture alive beyond it.
  std::shared_ptr<Texture>& white = cache.get();
  if (!white) white = create().withWhiteData(2, 2).withFilterSampling(false).withName("SRE Default White").build();
  return white;
}

std::shared_ptr<Texture> Texture::getDefaultCubemapTexture() {
  // Static because the hook registered by get() captures the cache's address, which must stay
  // valid until the renderer shuts down.
  static detail::RendererCache<Texture> cache;
  std::shared_ptr<Texture>& cube = cache.get();
  if (!cube) cube = create().withWhiteCubemapData(2, 2).withFilterSampling(false).withName("SRE Default Cube").build();
  return cube;
}

std::shared_ptr<Texture> Texture::getSphereTexture() {
  static detail::RendererCache<Texture> cache;
  std::shared_ptr<Texture>& sphere = cache.get();
  if (!sphere) {
    const int size = 128;
    std::vector<uint8_t> pixels(size * size * 4);
    for (int i = 0; i < size; ++i) {
      for (int j = 0; j < size; ++j) {
        // Takes the pixel's centre relative to the middle of the image, in the range -0.5 to 0.5.
        // Brightness falls linearly from the middle to 0 at radius 0.5: pixel (63, 63) gives v of
        // about 0.989 and a byte of 252, while corner (0, 0) comes out negative and is clamped to
        // 0.
        float x = (i + 0.5f) / size - 0.5f;
        float y = (j + 0.5f) / size - 0.5f;
        float v = std::clamp(1.0f - 2.0f * std::sqrt(x * x + y * y), 0.0f, 1.0f);
        auto c = static_cast<uint8_t>(v * 255);
        uint8_t* p = &pixels[(static_cast<size_t>(i) * size + j) * 4];
        p[0] = p[1] = p[2] = c;
        // Opaque everywhere: the fall-off is in the colour alone, so the corners are black rather
        // than see-through.
        p[3] = 255;
      }
    }
    sphere = create().withRGBAData(pixels.data(), size, size).withFilterSampling(true).withGenerateMipmaps(true)
                 .withName("SRE Default Sphere").build();
  }
  return sphere;
}

}  // namespace sre
