// Decodes a video file on a worker thread into RGBA frames a few frames ahead of the player, and its
// sound track into one block of samples. The main thread only takes what is ready.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One decoded picture, straight RGBA8, rows from the top.
struct VideoFrame {
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  /// Seconds on the playback timeline: the frame's place in the file (the first frame at 0) plus
  /// one file length for every time the file started again.
  double time = 0;
  /// How many times the file had started again before this frame (0 on the first pass).
  int loop = 0;
};

/// The sound track, interleaved float samples in [-1, 1].
struct VideoSound {
  std::vector<float> samples;
  int channels = 2;
  int sampleRate = 48000;
};

/// Opens only local files. Frames come in timeline order; a looping decoder starts the file again
/// at its end, for ever. Every method is for the main thread; the decoding runs on the decoder's own
/// thread, which the destructor stops (within one frame's decoding).
class VideoDecoder {
 public:
  struct Settings {
    bool loop = true;
    /// Larger pictures are scaled down to fit inside, keeping their aspect (pixels).
    int maxWidth = 1280;
    int maxHeight = 720;
    /// Frames decoded ahead of the player at most (2 or more); each holds width × height × 4 bytes.
    int framesAhead = 3;
    bool decodeSound = true;
    /// Longer sound tracks are cut (seconds): a creative is a short clip.
    double maxSoundSeconds = 60;
  };
  enum class State {
    Opening,   ///< the file is being opened
    Decoding,  ///< frames are coming
    Ended,     ///< a decoder that does not loop has queued its last frame
    Failed,    ///< the file could not be opened or decoded; see error()
  };

  VideoDecoder(std::string path, Settings settings);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  State state() const;
  /// Why the decoder failed ("" otherwise).
  std::string error() const;
  /// The size of the frames it produces (after scaling); 0 until the file is open.
  int width() const;
  int height() const;
  /// Seconds of one pass through the file; 0 until the first pass has been decoded.
  double duration() const;

  /// Takes the newest decoded frame whose time is at most `time` (seconds on the timeline), dropping
  /// the older ones, and swaps it into `out`; the buffer `out` held goes back to the decoder for a
  /// later frame, so playing allocates nothing. False when no frame is due yet.
  bool TakeDue(double time, VideoFrame& out);
  /// Waits until the frame that is due at `time` is known: a later frame has been decoded, or the
  /// decoder ended or failed, or `timeoutSeconds` of wall time passed. A player on a virtual clock
  /// calls it before TakeDue so that every run shows the same frames.
  void WaitPast(double time, double timeoutSeconds);
  /// True when a decoder that does not loop has handed out its last frame.
  bool Finished() const;
  /// The sound track once it is decoded, handed out once; nothing for a file without sound.
  std::optional<VideoSound> TakeSound();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
