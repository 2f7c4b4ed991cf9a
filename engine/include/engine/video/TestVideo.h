// Generated test videos: moving colour bars with the frame number written into the picture and a
// tone, encoded to MP4 with FFmpeg's own encoders. Tests, benchmarks and the publisher server's
// creatives use them; no video is ever downloaded or committed.
#pragma once

#include <string>

namespace engine {

struct TestVideoShape {
  int width = 320;     ///< pixels, even
  int height = 180;    ///< pixels, even
  int fps = 30;        ///< frames per second
  double seconds = 2;  ///< length
  float hue = 0;       ///< 0..1: shifts the bars' colours, so several videos look different
  bool sound = true;   ///< a stereo tone whose pitch follows the hue
};

class TestVideo {
 public:
  /// Writes the video to `path` (MPEG-4 part 2 picture, AAC sound, MP4 container). False, with
  /// `error` set when given, when it could not be encoded or written.
  static bool Write(const std::string& path, const TestVideoShape& shape, std::string* error = nullptr);

  /// The frame number a frame of a test video carries, read back from its RGBA pixels (rows from
  /// the top, `width` × `height`, any scale of the original); -1 when the marks cannot be read.
  static int ReadFrameNumber(const unsigned char* rgba, int width, int height);
  /// Frames the number marks can tell apart (they count modulo this).
  static constexpr int kFrameNumberModulo = 1 << 10;
};

}  // namespace engine
