// An OpenGL texture (2-D, cube map, or depth/stencil) with its size, sampling settings and name;
// made through the texture builder, images read with stb_image.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sre {

// Objects live in a shared_ptr: the constructor is private, and shared_from_this needs such an
// owner. Copying is deleted because two objects with one textureId would both stand for the same
// GL texture.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  enum class Wrap { Repeat = 0, ClampToEdge = 1, ClampToBorder = 2, Mirror = 3 };
  enum class SamplerColorspace { Linear = 0, Gamma = 1 };
  // Same order as OpenGL's six consecutive cube face targets, so a value is also the face's
  // distance from GL_TEXTURE_CUBE_MAP_POSITIVE_X: NegativeY is 3.
  enum class CubemapSide { PositiveX = 0, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };
  // None marks a colour texture and is 7, not 0. A zeroed value would read as I16 and make
  // isDepthTexture() true, so fields of this type start explicitly at None.
  enum class DepthPrecision { I16 = 0, I24 = 1, I32 = 2, F32 = 3, I24_STENCIL8 = 4, F32_STENCIL8 = 5, STENCIL8 = 6, None = 7 };

  // Collects images and settings through chained calls until build(). The with methods return a
  // reference to the builder, so a chain that starts from the temporary of create() has to end in
  // build() within the same statement; a reference kept from it would dangle.
  class TextureBuilder {
   public:
    ~TextureBuilder();
    TextureBuilder(const TextureBuilder&) = delete;
    TextureBuilder& operator=(const TextureBuilder&) = delete;
    TextureBuilder(TextureBuilder&& other) noexcept;

    TextureBuilder& withFile(std::string_view filename);
    TextureBuilder& withFileCubemap(std::string filename, CubemapSide side);
    TextureBuilder& withRGBAData(const uint8_t* data, int width, int height);
    TextureBuilder& withRGBData(const uint8_t* data, int width, int height);
    TextureBuilder& withWhiteData(int width = 2, int height = 2);
    TextureBuilder& withWhiteCubemapData(int width = 2, int height = 2);
    TextureBuilder& withDepth(int width, int height, DepthPrecision precision = DepthPrecision::I16);
    TextureBuilder& withFilterSampling(bool enable);
    TextureBuilder& withGenerateMipmaps(bool enable);
    TextureBuilder& withWrapUV(Wrap wrap);
    TextureBuilder& withSamplerColorspace(SamplerColorspace samplerColorspace);
    TextureBuilder& withName(const std::string& name);
    TextureBuilder& withDumpDebug();
    // Empty when the texture has no image (none given, or one that could not be read).
    std::shared_ptr<Texture> build();

   private:
    TextureBuilder();
    // One image waiting for upload. The pixels sit in a vector that the definition owns, next to
    // the size and format that belong to them.
    struct TextureDefinition {
      int width = 0, height = 0;
      bool transparent = false;
      int channels = 0;
      uint32_t format = 0;
      std::string resourceName;
      std::vector<uint8_t> data;
    };
    void uploadDefinition(uint32_t target, const TextureDefinition& d);

    DepthPrecision depthPrecision = DepthPrecision::None;
    std::string name;
    bool transparent = false;
    bool generateMipmaps = false;
    bool filterSampling = true;
    Wrap wrap = Wrap::Repeat;
    bool dumpDebug = false;
    SamplerColorspace samplerColorspace = SamplerColorspace::Linear;
    uint32_t target = 0;
    uint32_t textureId = 0;
    // The with methods hand back the builder and cannot report an unreadable image, so the failure
    // has to be kept until build().
    bool imageUnreadable = false;
    // Keyed by GL target, so each target holds a single image. For a cube map the ascending order
    // runs through the faces from PositiveX to NegativeZ.
    std::map<uint32_t, TextureDefinition> textureTypeData;
    friend class Texture;
  };

  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static TextureBuilder create();
  static std::shared_ptr<Texture> getWhiteTexture();
  static std::shared_ptr<Texture> getSphereTexture();
  static std::shared_ptr<Texture> getDefaultCubemapTexture();

  int getWidth() const { return width; }
  int getHeight() const { return height; }
  const std::string& getName() const { return name; }
  uint32_t getNativeTextureId() const { return textureId; }
  DepthPrecision getDepthPrecision() const { return depthPrecision; }
  SamplerColorspace getSamplerColorSpace() const { return samplerColorspace; }
  Wrap getWrapUV() const { return wrap; }
  bool isCubemap() const;
  bool isDepthTexture() const { return depthPrecision != DepthPrecision::None; }
  bool isFilterSampling() const { return filterSampling; }
  bool isMipmapped() const { return generateMipmap; }
  bool isTransparent() const { return transparent; }
  int getDataSize() const;
  // Level 0 as RGBA bytes, bottom row first (2-D colour textures only).
  std::vector<char> getRawImage();
  void ReGenerateMipmaps();

 private:
  // std::make_shared cannot reach a private constructor, so code with access, such as the nested
  // builder, has to wrap a new object in a shared_ptr.
  Texture(uint32_t textureId, int width, int height, uint32_t target, std::string name);
  void updateTextureSampler(bool filterSampling, Wrap wrap);
  void invokeGenerateMipmap();
  static uint32_t getFormat(int channels);
  static std::vector<uint8_t> loadImageFromFile(const std::string& path, uint32_t& format, bool& transparent,
                                                int& width, int& height, int& channels, bool flip);

  int width = 0, height = 0;
  uint32_t target = 0;
  bool generateMipmap = false;
  bool transparent = false;
  DepthPrecision depthPrecision = DepthPrecision::None;
  std::string name;
  SamplerColorspace samplerColorspace = SamplerColorspace::Linear;
  bool filterSampling = true;
  Wrap wrap = Wrap::Repeat;
  uint32_t textureId = 0;
  friend class Framebuffer;
  friend class RenderPass;
  friend class Material;
};

}  // namespace sre
