// An offscreen GL context for tests that look at pixels: EGL on Mesa's surfaceless platform (no
// display, no GPU), GL 3.3 core when available, else GLES 3.0, drawing into an RGBA8 framebuffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::testing {

class OffscreenGl {
 public:
  OffscreenGl(int width, int height);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  /// False when no context could be made; `error()` says why.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  std::string renderer() const;

  void Clear(const glm::vec4& color);
  /// Reads the framebuffer back; call after drawing.
  void ReadBack();
  /// RGBA 0..255 of a pixel from the top-left corner, as window coordinates go.
  glm::ivec4 At(int x, int y) const;

 private:
  int width_, height_;
  bool ok_ = false;
  std::string error_;
  void* display_ = nullptr;
  void* context_ = nullptr;
  uint32_t framebuffer_ = 0, colour_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine::testing
