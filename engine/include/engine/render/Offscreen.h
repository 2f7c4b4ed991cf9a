// Offscreen rendering without a display: a GL context on EGL (surfaceless, software rendering
// works) drawing into a framebuffer whose pixels can be read back or written as a PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

/// While it lives, frames of the current engine draw into it (the same draw path as the window).
/// One graphics target exists at a time; make it after the engine and destroy it before.
class OffscreenTarget {
 public:
  /// A target of `width`×`height` pixels, or nullptr with `error` set when no GL context can be made.
  static std::unique_ptr<OffscreenTarget> Create(int width, int height, std::string* error = nullptr);
  /// True when an EGL display can be initialised at all (tests skip without one).
  static bool IsAvailable();
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  int width() const;
  int height() const;
  /// The GL_RENDERER string of the context.
  std::string rendererName() const;

  /// The last frame's pixels, RGBA8, rows from the top of the picture.
  std::vector<uint8_t> ReadPixels() const;
  /// Writes the last frame as a PNG; false on an I/O error.
  bool WritePng(const std::string& path) const;
  /// Blocks until the GPU has finished the frame (benchmarks).
  void Finish() const;

  struct Impl;

 private:
  explicit OffscreenTarget(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// The screenshot run: draws `frames` frames of 1/60 s on the virtual clock into a
/// `width`×`height` target and writes the last one to `path`. Returns the exit code (0 on success).
int RenderFramesToPng(Engine& engine, int frames, const std::string& path, int width = 540, int height = 960);

/// Writes RGBA8 pixels (rows from the top) as a PNG; false on an I/O error.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
