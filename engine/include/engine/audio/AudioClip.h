// Sound data in memory: interleaved PCM samples, mono or stereo, 16-bit or float, at a sample rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

/// An immutable clip, shared by the sources that play it (`std::shared_ptr<AudioClip>`). The audio
/// system uploads it to the output device on first play and frees that copy once the clip is gone.
class AudioClip {
 public:
  enum class SampleFormat { Pcm16, Float32 };

  /// `interleaved` holds `channels` samples per frame (1 = mono, 2 = stereo, left first) at
  /// `sampleRate` frames per second (usually 48000 or 44100). Throws std::invalid_argument for
  /// other channel counts, a rate <= 0, or a sample count that is not a whole number of frames.
  static std::shared_ptr<AudioClip> FromPcm16(std::string name, std::vector<int16_t> interleaved,
                                              int channels, int sampleRate);
  /// Float samples in [-1, 1]; values outside are clipped when played.
  static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> interleaved, int channels,
                                              int sampleRate);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  /// Frames per second.
  int frequency() const { return sampleRate_; }
  /// Frames (samples per channel).
  int64_t samples() const { return frames_; }
  /// Duration in seconds at pitch 1.
  float length() const { return float(double(frames_) / sampleRate_); }
  SampleFormat format() const { return format_; }

  const std::vector<int16_t>& pcm16() const { return pcm16_; }   ///< empty unless format() is Pcm16
  const std::vector<float>& pcmFloat() const { return float_; }  ///< empty unless format() is Float32
  /// Sample `frame` of `channel` as a float in [-1, 1], whatever the storage format.
  float SampleAt(int64_t frame, int channel = 0) const;

  /// Unique per clip for the life of the process; the audio system keys device buffers on it.
  uint64_t serial() const { return serial_; }

 private:
  AudioClip(std::string name, SampleFormat format, int channels, int sampleRate, size_t sampleCount);
  std::string name_;
  SampleFormat format_;
  int channels_;
  int sampleRate_;
  int64_t frames_;
  std::vector<int16_t> pcm16_;
  std::vector<float> float_;
  uint64_t serial_;
};

template <>
struct AssetTraits<AudioClip> {
  static constexpr const char* kKind = "sound clip";
};

}  // namespace engine
