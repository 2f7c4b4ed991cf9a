// The engine's audio output: owns the device and context, keeps sources and the listener in sync.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;
class Transform;
struct AudioOptions;

/// Made on first use with `Engine::Get().Service<AudioSystem>()`; the output opens with StartAudio
/// (AudioOptions.h), or on first use from the command line. Choosing the output:
/// - headless runs and captures (a wave path) use the loopback mixer;
/// - otherwise the default sound device, falling back to the loopback mixer when it won't open;
/// - AudioOutputChoice forces one (tests, troubleshooting).
///
/// Sounds are heard from, in this order: the transform given to SetListenerTransform, the most
/// recently enabled AudioListener, the first active object tagged "MainCamera", the world origin.
///
/// The loopback mixer is rendered by the frame loop at FramePhase::EndOfFrame: exactly the samples
/// of the frame's unscaled delta time (800 a frame at 60 fps), so audio keeps pace with the virtual
/// clock and a run renders the same samples every time. `--audio-out` writes them to a wave file.
/// With no output at all, playback is only timed (isPlaying still ends) and the game goes on.
class AudioSystem final : public EngineService {
 public:
  enum class Output {
    None,      ///< nothing could be opened: silent, playback only timed
    Device,    ///< a sound card, mixed by its own thread
    Loopback,  ///< mixed on the frame clock, heard only through a capture
  };
  /// Sample rate of the loopback mixer and of captures, in frames per second.
  static constexpr int kLoopbackRate = 48000;
  /// Channels of the loopback mixer and of captures (stereo, left first).
  static constexpr int kChannels = 2;

  /// The tag of the object heard from when nothing else is set.
  static constexpr const char* kMainCameraTag = "MainCamera";

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// Closes the current output, if any (its sounds stop), and opens the one `options` choose.
  /// Logs one line when it falls back or opens nothing. StartAudio calls it.
  void Open(const AudioOptions& options);

  /// What is open now (opening it from the command line if nothing has yet).
  Output output() const;
  /// Output sample rate in frames per second (0 with no output).
  int sampleRate() const;
  /// Frames the loopback mixer has rendered since it opened.
  int64_t renderedFrames() const;
  /// What the loopback mixer rendered at the end of the last frame: interleaved stereo floats.
  /// Empty for other outputs.
  const std::vector<float>& lastBlock() const;

  /// Starts writing everything the loopback mixer renders to a wave file (16-bit stereo). False,
  /// and logged, when the output is not the loopback mixer or the file can't be created.
  bool StartCapture(const std::string& path);
  /// Completes the wave file's header and closes it (also done when the system goes).
  void StopCapture();
  bool capturing() const;

  /// Hears from `listener` (usually the camera's transform) until it is destroyed or replaced;
  /// nullptr goes back to the AudioListener or the "MainCamera" object.
  void SetListenerTransform(Transform* listener);
  /// The transform sounds are heard from this frame, or nullptr for the world origin.
  const Transform* CurrentListener() const;

  // Used by AudioSource and AudioListener.

  /// Starts a voice of `owner` playing `clip` (kept alive while it plays); returns its id. The
  /// main voice (oneShot false) is reused for the owner's next Play.
  int StartVoice(AudioSource& owner, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale,
                 int reuseId);
  /// Stops the owner's voices: its main voice, and with `oneShots` its one-shots too.
  void StopVoices(const AudioSource& owner, bool oneShots);
  /// Stops every voice of the owner and gives their device sources back.
  void ReleaseVoices(const AudioSource& owner);
  bool IsVoicePlaying(int voiceId) const;
  float VoiceTime(int voiceId) const;
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);

  /// Pushes listener and source settings to the mixer and, for the loopback, renders
  /// `seconds` of output. The EndOfFrame hook calls it with the frame's unscaled delta.
  void Update(double seconds);

 private:
  void EnsureOpen() const;

  struct Impl;
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  int hookId_ = 0;
};

}  // namespace engine
