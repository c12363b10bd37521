// An image kept between frames: drawn into its own target only when what it shows changes (its
// key, its size, its samples), and copied into the window on every frame under what is drawn live.
// A multisampled target is resolved once per drawing, not once per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace sre {

class Framebuffer;

class CachedImage {
 public:
  CachedImage() = default;
  ~CachedImage();
  CachedImage(const CachedImage&) = delete;
  CachedImage& operator=(const CachedImage&) = delete;

  // True when the image must be drawn again into Target(): the key, the size or the samples differ
  // from the last drawing, or Invalidate was called. Makes the targets for a new size or samples.
  bool NeedsDrawing(const std::vector<double>& key, glm::ivec2 size, int samples);
  const std::shared_ptr<Framebuffer>& Target() const { return m_target; }
  // After the pass into Target() finished: resolves a multisampled target and counts the drawing.
  void Finished();
  // The image (and its depth) into the bound draw framebuffer at the origin, its pixels as stored.
  void CopyToWindow() const;
  // The next NeedsDrawing answers true.
  void Invalidate() { m_valid = false; }
  std::uint64_t Drawings() const { return m_drawings; }
  // With the check on, the image is drawn on every frame, and a frame whose key had not changed
  // counts as stale when the new drawing's pixels differ from the kept ones (tests).
  void SetCheck(bool on) { m_check = on; }
  std::uint64_t StaleFrames() const { return m_staleFrames; }

 private:
  void Release();
  void Resolve();
  std::vector<std::uint8_t> ReadPixels() const;

  std::vector<double> m_key;
  glm::ivec2 m_size{0, 0};
  int m_samples = 0;
  bool m_valid = false;
  std::uint64_t m_drawings = 0;
  bool m_check = false;
  bool m_comparing = false;
  std::vector<std::uint8_t> m_kept;
  std::uint64_t m_staleFrames = 0;
  std::shared_ptr<Framebuffer> m_target;
  std::uint32_t m_targetTexture = 0;    // the target's colour (multisampled with samples > 1)
  std::uint32_t m_resolvedTexture = 0;  // the resolved colour (samples > 1 only)
  std::uint32_t m_resolvedFramebuffer = 0;
};

}  // namespace sre
