/*
 * Plays a video file on a UI texture, with its sound on an AudioSource. Play creates a
 * VideoDecoder; each Update then moves the clock, swaps the due picture into the texture, and
 * starts the sound with the first picture and again when a new loop shows. Decoder failures are
 * found by polling its state and go to Fail, which stops playback and tells the listeners. The
 * state of a run lives in live_.
 */
#include "engine/video/VideoPlayer.h"

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Options.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiTexture.h"

namespace engine {

namespace {

// A frame that takes longer than this to decode on a virtual clock means a stuck decoder: the
// run goes on with what it has rather than hanging.
constexpr double kVirtualWaitLimit = 2.0;

// One value shared by all players. While it is empty, clock() decides from the options.
std::optional<VideoPlayer::Clock>& ClockOverride() {
  static std::optional<VideoPlayer::Clock> clock;
  return clock;
}

}  // namespace

void VideoPlayer::SetClock(Clock clock) { ClockOverride() = clock; }

VideoPlayer::Clock VideoPlayer::clock() {
  if (ClockOverride()) return *ClockOverride();
  return Options::Has("headless") || Options::Has("screenshot") ? Clock::Virtual : Clock::Real;
}

void VideoPlayer::Describe(Fields& f) {
  f("url", url);
  f("playOnAwake", playOnAwake);
  f("isLooping", isLooping);
  f("muted", muted);
  f("volume", volume);
  f("targetImage", targetImage);
  f("audioOutput", audioOutput);
}

void VideoPlayer::OnEnable() {
  if (playOnAwake && !live_.playing) Play();
}

void VideoPlayer::OnDisable() { Stop(); }
void VideoPlayer::OnDestroy() { Stop(); }

const std::shared_ptr<UiTexture>& VideoPlayer::texture() {
  // Made on first use and kept through Stop and Play, so whoever holds it sees the next video too.
  if (!live_.texture) live_.texture = std::make_shared<UiTexture>();
  return live_.texture;
}

void VideoPlayer::Play() {
  Stop();
  if (url.empty()) {
    Fail("no video to play");
    return;
  }
  VideoDecoder::Settings settings;
  settings.loop = isLooping;
  live_.decoder = std::make_unique<VideoDecoder>(url, settings);
  live_.playing = true;
  live_.prepared = false;
  live_.clock = 0;
  live_.loop = 0;
  live_.hasSound = false;
  if (RawImage* image = targetImage.Get()) image->texture = texture();
}

void VideoPlayer::Stop() {
  live_.playing = false;
  live_.prepared = false;
  // Destroying the decoder joins its thread. The sound below is stopped only if this player gave
  // it a clip.
  live_.decoder.reset();
  if (AudioSource* sound = audioOutput.Get(); sound && live_.hasSound) sound->Stop();
}

void VideoPlayer::SetMuted(bool mute) {
  muted = mute;
  if (AudioSource* sound = audioOutput.Get()) sound->mute = mute;
}

void VideoPlayer::Fail(const std::string& message) {
  Stop();
  LogWarning("VideoPlayer ", gameObject().name, ": ", message);
  // A copy, because a listener may change errorReceived while the loop runs.
  const auto listeners = errorReceived;
  for (const auto& listener : listeners) listener(message);
}

void VideoPlayer::TakeSound() {
  AudioSource* sound = audioOutput.Get();
  if (!sound || live_.hasSound) return;
  std::optional<VideoSound> track = live_.decoder->TakeSound();
  if (!track) return;
  sound->clip = AudioClip::FromFloat(url, std::move(track->samples), track->channels, track->sampleRate);
  sound->loop = false;  // started again with the picture at every loop, so the two stay together
  sound->spatial = false;
  live_.hasSound = true;
  // The track can arrive after the first picture and then starts at once; otherwise Update starts
  // it together with that picture.
  if (live_.prepared) StartSound();
}

void VideoPlayer::StartSound() {
  AudioSource* sound = audioOutput.Get();
  if (!sound || !live_.hasSound) return;
  sound->mute = muted;
  sound->volume = volume;
  sound->Play();
}

void VideoPlayer::Update() {
  if (!live_.playing || !live_.decoder) return;
  VideoDecoder& decoder = *live_.decoder;
  if (decoder.state() == VideoDecoder::State::Failed) {
    Fail(decoder.error());
    return;
  }
  // The clock stands still until the first picture, so time spent opening the file does not skip
  // any of it.
  if (live_.prepared) live_.clock += Time::unscaledDeltaTime();
  if (clock() == Clock::Virtual) decoder.WaitPast(live_.clock, kVirtualWaitLimit);
  // Asked again because the decoder may have failed during the wait.
  if (decoder.state() == VideoDecoder::State::Failed) {
    Fail(decoder.error());
    return;
  }
  TakeSound();
  if (decoder.TakeDue(live_.clock, live_.frame)) {
    texture()->Swap(live_.frame.width, live_.frame.height, live_.frame.rgba);
    if (!live_.prepared) {
      live_.prepared = true;
      live_.clock = live_.frame.time;
      StartSound();
      prepareCompleted.Invoke();
      // Leaves at once: a listener may have called Stop or Play, and then decoder refers to a
      // destroyed object.
      return;
    }
    // Compares loop numbers, so two loops passed between updates still give one event.
    if (live_.frame.loop != live_.loop) {
      live_.loop = live_.frame.loop;
      StartSound();
      loopPointReached.Invoke();
    }
    return;
  }
  if (decoder.Finished()) {
    live_.playing = false;
    // Cleared before the listeners run, so one of them can call Play and keep its new decoder.
    live_.decoder.reset();
    loopPointReached.Invoke();
  }
}

}  // namespace engine
