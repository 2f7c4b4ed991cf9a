// One-shot playback: the copy of the one-shot template plays its clip through the group it is given
// and the trace names both; a copy without a sound source plays nothing.
#include <gtest/gtest.h>

#include "audio/GameAudio.h"
#include "audio/OneShotSound.h"
#include "audio/Sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOptions.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Trace.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

// Starts audio without a device and registers the game's sounds before capturing, so the events
// counted are those traced from the test body on.
class OneShots : public engine::testing::EngineFixture {
 protected:
  OneShots() {
    engine::StartAudio({.headless = true, .wavPath = {}, .output = engine::AudioOutputChoice::Loopback},
                       engine);
    RegisterGameAudio();
    engine::trace::StartCapture();
  }
  ~OneShots() override { engine::trace::StopCapture(); }
  static std::shared_ptr<engine::AudioClip> Clip(const char* name) {
    return engine::Assets::Find<engine::AudioClip>(name);
  }
};

TEST_F(OneShots, PlaysTheClipThroughTheGroupGivenAndTracesBoth) {
  const auto mixer = engine::Assets::Find<engine::AudioMixer>("Main");
  engine::GameObject& made = MakeObject("OneShot");
  auto& source = made.AddComponent<engine::AudioSource>();
  made.AddComponent<Sound>();
  // The group and its name are separate arguments: the source is checked for the first and the
  // trace for the second.
  OneShotSound::Play(made, Clip("crash"), mixer->FindGroup("Enemy"), "Enemy");
  // Compares pointers, so looking the clip up again must give the very object that was played.
  EXPECT_EQ(source.clip, Clip("crash"));
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.outputAudioMixerGroup, mixer->FindGroup("Enemy"));
  const auto sounds = engine::trace::CapturedEvents("sound");
  // An assertion that stops the test, because the next lines index the first event.
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["clip"], "crash");
  EXPECT_EQ(sounds[0]["group"], "Enemy");
}

TEST_F(OneShots, WithoutAGroupKeepsTheTemplatesAndWithoutASourcePlaysNothing) {
  const auto mixer = engine::Assets::Find<engine::AudioMixer>("Main");
  engine::GameObject& made = MakeObject("OneShot");
  // The source gets the master group as it is added, standing for what the template would carry; a
  // null group must leave it in place.
  auto& source = made.AddComponent<engine::AudioSource>(
      [&](engine::AudioSource& s) { s.outputAudioMixerGroup = mixer->master(); });
  OneShotSound::Play(made, Clip("click"), nullptr, "Master");
  EXPECT_EQ(source.outputAudioMixerGroup, mixer->master());
  OneShotSound::Play(MakeObject("Silent"), Clip("click"), nullptr, "Master");
  // The one event comes from the first Play; the object without a source added none.
  EXPECT_EQ(engine::trace::CapturedEvents("sound").size(), 1u);
}

}  // namespace
}  // namespace game
