// A component that plays a video file into an interface picture (RawImage) and its sound through an
// AudioSource, looping if asked.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class AudioSource;
class RawImage;
class UiTexture;

/// Frames follow the real (unscaled) clock from the first frame on, so a time scale of 0 does not
/// pause the video. Decoding runs on a worker thread; Update only takes the frame that is due and
/// hands its pixels to the texture (no copy), and the interface renderer uploads it.
///
/// Two ways of keeping pace (SetClock): on the real clock a frame that is not decoded in time is
/// skipped and never waited for; on a virtual clock (headless and screenshot runs, tests) Update
/// waits for the frame that is due, so every run shows the same frames at the same times.
///
/// Listeners run on the main thread inside Update; they may stop or restart the player.
class VideoPlayer final : public Behaviour<VideoPlayer> {
 public:
  enum class Clock { Real, Virtual };
  /// The pace of every player. Default: Virtual when the run is "--headless" or "--screenshot".
  static void SetClock(Clock clock);
  static Clock clock();

  std::string url;           ///< path of a local video file (MP4 and the other containers FFmpeg reads)
  bool playOnAwake = false;  ///< Play when the component is enabled
  bool isLooping = true;
  /// The sound track is silent while set; the picture plays either way.
  bool muted = true;
  float volume = 1;              ///< of the sound track, 0..1
  Ref<RawImage> targetImage;     ///< shows the frames (its texture is set on Play)
  Ref<AudioSource> audioOutput;  ///< plays the sound track when set

  /// The first frame is on the texture.
  UiEvent prepareCompleted;
  /// The last frame of a pass was shown: the video starts again (looping) or has ended.
  UiEvent loopPointReached;
  /// The file could not be opened or decoded; the player has stopped.
  std::vector<std::function<void(const std::string& message)>> errorReceived;

  void Describe(Fields& f) override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Starts `url` from its beginning (stopping what was playing). Its first frame arrives in a
  /// later Update, with prepareCompleted.
  void Play();
  /// Stops decoding and the sound; the texture keeps the last frame.
  void Stop();
  bool isPlaying() const { return live_.playing; }
  /// True once the first frame of the current Play is on the texture.
  bool isPrepared() const { return live_.prepared; }
  /// Seconds on the playback timeline of the frame shown (it goes on growing across loops).
  double time() const { return live_.clock; }
  /// How many times the video started again since Play.
  int loopCount() const { return live_.loop; }
  void SetMuted(bool mute);
  /// The picture, shared with the target image; made on first use.
  const std::shared_ptr<UiTexture>& texture();

 private:
  void Fail(const std::string& message);
  void TakeSound();
  void StartSound();

  struct Live {
    std::unique_ptr<VideoDecoder> decoder;
    std::shared_ptr<UiTexture> texture;
    VideoFrame frame;
    double clock = 0;
    int loop = 0;
    bool playing = false;
    bool prepared = false;
    bool hasSound = false;
  };
  Fresh<Live> live_;
};

}  // namespace engine
