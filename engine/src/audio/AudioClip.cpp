/*
 * Takes over interleaved sample buffers, 16-bit or float, as shared clips and reads them back one
 * sample at a time as floats. Both factories validate first, then construct, then move the samples
 * in. The format set at construction tells SampleAt which of the two buffers holds the data.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace engine {

namespace {
// Atomic, so clips made on different threads still get distinct serials; the first is 1.
std::atomic<uint64_t> nextSerial{1};

void Validate(const std::string& name, int channels, int sampleRate, size_t sampleCount) {
  // Checked first: the remainder below would divide by zero with 0 channels. An empty buffer
  // passes and gives a clip of 0 frames.
  if (channels != 1 && channels != 2)
    throw std::invalid_argument("AudioClip \"" + name + "\": channels must be 1 or 2");
  if (sampleRate <= 0)
    throw std::invalid_argument("AudioClip \"" + name + "\": sample rate must be positive");
  if (sampleCount % size_t(channels) != 0)
    throw std::invalid_argument("AudioClip \"" + name + "\": sample count is not a whole number of frames");
}
}  // namespace

// Divides by channels unchecked, so callers run Validate beforehand.
AudioClip::AudioClip(std::string name, SampleFormat format, int channels, int sampleRate, size_t sampleCount)
    : name_(std::move(name)),
      format_(format),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(int64_t(sampleCount / size_t(channels))),
      serial_(nextSerial++) {}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, std::vector<int16_t> interleaved,
                                                int channels, int sampleRate) {
  Validate(name, channels, sampleRate, interleaved.size());
  std::shared_ptr<AudioClip> clip(
      new AudioClip(std::move(name), SampleFormat::Pcm16, channels, sampleRate, interleaved.size()));
  // Moved only now, because the constructor call above still needed the buffer's size.
  clip->pcm16_ = std::move(interleaved);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> interleaved,
                                                int channels, int sampleRate) {
  Validate(name, channels, sampleRate, interleaved.size());
  std::shared_ptr<AudioClip> clip(
      new AudioClip(std::move(name), SampleFormat::Float32, channels, sampleRate, interleaved.size()));
  clip->float_ = std::move(interleaved);
  return clip;
}

float AudioClip::SampleAt(int64_t frame, int channel) const {
  // Out-of-range positions read as silence, so callers may run past either end.
  if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0;
  // In stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7.
  const size_t index = size_t(frame) * size_t(channels_) + size_t(channel);
  // -32768 maps to exactly -1, while 32767 stays just below 1.
  if (format_ == SampleFormat::Pcm16) return float(pcm16_[index]) / 32768.0f;
  // Float samples are stored as given and limited only here, so 1.5 reads as 1.
  return std::clamp(float_[index], -1.0f, 1.0f);
}

}  // namespace engine
