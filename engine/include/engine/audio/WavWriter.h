// Writes 16-bit PCM wave files from float samples; the header is completed when the file is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();  ///< closes the file
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  /// Creates or truncates `path`. False (and logged) if it cannot be written.
  bool Open(const std::string& path, int sampleRate, int channels);
  /// Appends `frames` frames of interleaved samples in [-1, 1] (clipped outside; not-a-number is
  /// silence). When the disk refuses the data or the file reaches the format's 4 GiB limit, logs one
  /// line and closes the file with what it holds; the caller goes on.
  void Write(const float* interleaved, int64_t frames);
  /// Writes the sizes into the header and closes. Safe to call twice.
  void Close();

  bool isOpen() const { return file_ != nullptr; }
  int64_t framesWritten() const { return frames_; }
  const std::string& path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  int channels_ = 0;
  int sampleRate_ = 0;
  int64_t frames_ = 0;
  bool failed_ = false;  // already logged; closing quietly
};

}  // namespace engine
