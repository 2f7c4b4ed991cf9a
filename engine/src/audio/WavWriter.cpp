/*
 * Streams float audio into a 16-bit PCM WAV file. Open writes a header with zero sizes, Write
 * appends converted frames and counts them, and Close goes back to write the real sizes. The
 * destructor closes too, and a failed write or a full file ends the capture by itself, after which
 * Write does nothing until the next Open.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kHeaderBytes = 44;
constexpr int kBitsPerSample = 16;
// The header's sizes are 32-bit and the RIFF size counts the 36 header bytes after it.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void Put32(unsigned char* at, uint32_t value) {
  // Shifting out the low byte first gives the little-endian order of WAV whatever the byte order
  // of the machine.
  for (int i = 0; i < 4; ++i) at[i] = (unsigned char)((value >> (8 * i)) & 0xFF);
}
void Put16(unsigned char* at, uint16_t value) {
  at[0] = (unsigned char)(value & 0xFF);
  at[1] = (unsigned char)(value >> 8);
}

// A canonical PCM header; the two sizes are filled in on Close (a file cut short reads as empty).
void MakeHeader(unsigned char* header, int sampleRate, int channels, uint32_t dataBytes) {
  const int blockAlign = channels * kBitsPerSample / 8;
  std::copy_n("RIFF", 4, header);
  Put32(header + 4, 36 + dataBytes);
  std::copy_n("WAVE", 4, header + 8);
  std::copy_n("fmt ", 4, header + 12);
  Put32(header + 16, 16);
  Put16(header + 20, 1);  // PCM
  Put16(header + 22, uint16_t(channels));
  Put32(header + 24, uint32_t(sampleRate));
  Put32(header + 28, uint32_t(sampleRate * blockAlign));
  Put16(header + 32, uint16_t(blockAlign));
  Put16(header + 34, kBitsPerSample);
  std::copy_n("data", 4, header + 36);
  Put32(header + 40, dataBytes);
}
}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int sampleRate, int channels) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    LogError("audio: cannot write \"", path, "\"");
    return false;
  }
  path_ = path;
  failed_ = false;
  channels_ = channels;
  frames_ = 0;
  unsigned char header[kHeaderBytes];
  MakeHeader(header, sampleRate, channels, 0);
  std::fwrite(header, 1, kHeaderBytes, file_);
  sampleRate_ = sampleRate;
  return true;
}

void WavWriter::Write(const float* interleaved, int64_t frames) {
  if (!file_ || frames <= 0) return;
  const size_t frameBytes = size_t(channels_) * 2;
  // Write keeps the data within kMaxDataBytes, so this subtraction can't wrap. Stereo frames take
  // 4 bytes, so an empty file has room for 1073741814 of them.
  const uint64_t room = (kMaxDataBytes - uint64_t(frames_) * frameBytes) / frameBytes;
  const bool full = uint64_t(frames) > room;
  if (full) frames = int64_t(room);
  std::vector<unsigned char> bytes(size_t(frames) * frameBytes);
  for (size_t i = 0; i < size_t(frames) * size_t(channels_); ++i) {
    // NaN and infinities become silence, since lround has no defined result for them. Scaling by
    // 32767 after the clamp keeps both ends in range: -1 gives -32767.
    const float value = std::isfinite(interleaved[i]) ? interleaved[i] : 0.0f;
    const auto sample = int16_t(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    Put16(&bytes[2 * i], uint16_t(sample));
  }
  // Count whole frames only, so the header never claims a half-written one.
  const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
  frames_ += int64_t(written / frameBytes);
  if (written < bytes.size()) {
    LogError("audio: could not write to \"", path_, "\" (disk full?); the capture ends here");
    // Set before Close so that a failing fclose doesn't log a second error for the same file.
    failed_ = true;
    Close();
  } else if (full) {
    LogWarning("audio: \"", path_, "\" reached the wave format's 4 GiB limit; the capture ends here");
    Close();
  }
}

void WavWriter::Close() {
  if (!file_) return;
  const auto dataBytes = uint32_t(frames_ * channels_ * 2);
  unsigned char header[kHeaderBytes];
  MakeHeader(header, sampleRate_, channels_, dataBytes);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(header, 1, kHeaderBytes, file_);
  const bool closed = std::fclose(file_) == 0;
  if (!closed && !failed_) LogError("audio: error finishing \"", path_, "\"");
  // A null file makes further calls to Close return at once.
  file_ = nullptr;
  failed_ = false;
}

}  // namespace engine
