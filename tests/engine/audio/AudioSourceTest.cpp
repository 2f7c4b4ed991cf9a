/*
 * Plays generated tones through audio sources and judges what was rendered by its energy, peak,
 * channel balance and zero crossings. Listen runs a number of frames and returns what was heard in
 * them, so a test sets up its sources, starts them and then listens. Frames last 1/60 s, which
 * turns clip lengths into frame counts: half a second is 30 frames. Sounds left running add to
 * later measurements, so tests that measure repeatedly destroy their sources in between. The first
 * fixture adds a mixer for routing, and the spatial one measures a tone at a chosen position.
 */
#include <gtest/gtest.h>

#include "AudioTestScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

namespace engine::test {
namespace {

class AudioSourceRouting : public AudioScene {
 protected:
  void SetUp() override {
    AudioScene::SetUp();
    mixer = std::make_shared<AudioMixer>("Main");
    player = mixer->AddGroup("Player");
    mixer->AddGroup("Enemy");
    mixer->ExposeParameter("RocketPitch", *player, MixerProperty::Pitch);
  }
  // Half a second of a looping 440 Hz tone through `group`.
  Heard PlayTone(std::shared_ptr<AudioMixerGroup> group, float sourcePitch = 1, int frames = 30) {
    // The source is still looping on return, so a caller has to destroy it before measuring again
    // or the two tones would add up.
    AudioSource& source = MakeSource(Sine(440, 1));
    source.loop = true;
    source.pitch = sourcePitch;
    source.outputAudioMixerGroup = std::move(group);
    source.Play();
    return Listen(frames);
  }
  std::shared_ptr<AudioMixer> mixer;
  std::shared_ptr<AudioMixerGroup> player;
};

TEST_F(AudioSourceRouting, GroupVolumeScalesTheSourceAndMultipliesIntoParents) {
  // The tone without a group is the reference that the routed cases are compared with.
  const double unrouted = PlayTone(nullptr).total();
  ASSERT_GT(unrouted, 1.0);
  DestroySources();
  struct Case {
    float master, group, expectedGain;
  };
  for (const Case c :
       {Case{1, 1, 1}, Case{1, 0, 0}, Case{0, 1, 0}, Case{0.5f, 1, 0.5f}, Case{0.5f, 0.5f, 0.25f}}) {
    mixer->master()->volume = c.master;
    player->volume = c.group;
    const Heard heard = PlayTone(player);
    DestroySources();
    // Energy goes with the square of the gain: 0.5 × 0.5 gives gain 0.25 and so 0.0625 of the
    // reference energy.
    const double expectedEnergy = unrouted * c.expectedGain * c.expectedGain;
    SCOPED_TRACE(testing::Message() << c.master << " x " << c.group);
    // A percentage of zero leaves no tolerance, so silence is checked directly on the peak.
    if (c.expectedGain == 0) {
      EXPECT_EQ(heard.peak, 0.0f);
    } else {
      EXPECT_NEAR(heard.total(), expectedEnergy, expectedEnergy * 0.02);
    }
  }
}

TEST_F(AudioSourceRouting, PitchOfSourceAndGroupMultiply) {
  struct Case {
    float sourcePitch, rocketPitch;
    double expectedHz;
  };
  // The expected tone is 440 Hz × source pitch × group pitch; 0.5 × 2 cancels out to 440 again.
  for (const Case c : {Case{1, 1, 440}, Case{1, 2, 880}, Case{0.5f, 2, 440}, Case{1, 0.5f, 220}}) {
    ASSERT_TRUE(mixer->SetFloat("RocketPitch", c.rocketPitch));
    const Heard heard = PlayTone(player, c.sourcePitch, 60);  // one second: crossings are Hz
    DestroySources();
    EXPECT_NEAR(heard.crossings, c.expectedHz, 3) << c.sourcePitch << " x " << c.rocketPitch;
  }
}

TEST_F(AudioSourceRouting, RocketPitchZeroIsSilent) {
  mixer->SetFloat("RocketPitch", 0);
  EXPECT_EQ(PlayTone(player).peak, 0.0f);
}

TEST_F(AudioSourceRouting, RoutingSetRightAfterPlayAppliesFromTheFirstSample) {
  player->volume = 0;
  AudioSource& source = MakeSource(Sine(440, 1));
  source.Play();  // as the race controller does: play, then pick the group, in one go
  source.outputAudioMixerGroup = mixer->FindMatchingGroups("Player").front();
  // The peak must be exactly zero, so a single sample mixed at the unrouted gain would fail the
  // test.
  EXPECT_EQ(Listen(1).peak, 0.0f);
  // A later volume change reaches the voice that is already playing, without another Play.
  player->volume = 1;
  EXPECT_GT(Listen(1).peak, 0.1f);
}

TEST_F(AudioSourceRouting, ChangingTheGroupOfAPlayingSourceFadesWithinThatFrame) {
  AudioSource& source = MakeSource(Sine(440, 1));
  source.outputAudioMixerGroup = player;
  source.Play();
  const double full = Listen(1).total();
  ASSERT_GT(full, 1.0);
  mixer->FindGroup("Enemy")->volume = 0;
  source.outputAudioMixerGroup = mixer->FindGroup("Enemy");
  // The mixer ramps a gain step over the next block instead of clicking; after it, silence.
  EXPECT_LT(Listen(1).total(), full * 0.5);
  EXPECT_EQ(Listen(1).peak, 0.0f);
}

using AudioSourcePlayback = AudioScene;

TEST_F(AudioSourcePlayback, PlaysForTheClipLengthOnTheFrameClock) {
  AudioSource& source = MakeSource(Sine(440, 0.5));  // 30 frames
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  engine_->RunFrames(29);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 29.0 / 60, 1e-3);
  // The 30th frame completes the half second, and the source reports the end on that very frame.
  engine_->RunFrames(1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Listen(2).peak, 0.0f);

  source.loop = true;
  source.Play();
  // 90 frames are three passes through the half-second clip, so only looping keeps it going.
  engine_->RunFrames(90);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Listen(1).peak, 0.0f);
}

TEST_F(AudioSourcePlayback, PlayRestartsAndSwitchesClips) {
  AudioSource& source = MakeSource(Sine(440, 0.5));
  source.Play();
  engine_->RunFrames(20);
  source.Play();
  // 40 frames have now run against a clip of 30, so the source can still be playing only if the
  // second Play went back to the start.
  engine_->RunFrames(20);
  EXPECT_TRUE(source.isPlaying());  // 20 frames into the restarted clip
  source.clip = Sine(440, 2);
  source.Play();
  engine_->RunFrames(60);
  EXPECT_TRUE(source.isPlaying());
  // The time counts from the latest Play: 60 frames into the new two-second clip, with the 40
  // earlier frames forgotten.
  EXPECT_NEAR(source.time(), 1.0, 1e-3);
}

TEST_F(AudioSourcePlayback, PlayOnAwakeStartsWhenEnabledAndDisableStops) {
  GameObject& object = CreateObject("ambience");
  // The settings are applied before the component is enabled. Playback starts at that moment
  // without a Play call, so a clip assigned after AddComponent would come too late.
  AudioSource& source = object.AddComponent<AudioSource>([](AudioSource& s) {
    s.clip = Sine(220, 1);
    s.loop = true;
    s.spatial = false;
  });
  EXPECT_TRUE(source.isPlaying());
  object.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Listen(1).peak, 0.0f);
  // Enabling the object again starts the sound again.
  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourcePlayback, NothingHappensWithoutAClipOrOutsideAScene) {
  AudioSource& source = MakeSource(nullptr);
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.isPlaying());

  // A component inside a template is not part of a running scene, so Play leaves it idle even
  // though it has a clip.
  Template prefab("Sound");
  AudioSource& templated =
      prefab.root().AddComponent<AudioSource>([](AudioSource& s) { s.clip = Sine(440, 1); });
  templated.Play();
  EXPECT_FALSE(templated.isPlaying());
  EXPECT_EQ(Listen(1).peak, 0.0f);
}

TEST_F(AudioSourcePlayback, CopiesTakeSettingsNotPlayback) {
  AudioSource& original = MakeSource(Sine(440, 1));
  original.volume = 0.3f;
  original.Play();
  GameObject& copy = Instantiate(original.gameObject());
  AudioSource* copied = copy.GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->volume, 0.3f);
  // Id 0 stands for no voice. Had the copy taken the original's id, the Stop below would silence
  // the original.
  EXPECT_EQ(copied->voiceId(), 0);
  EXPECT_FALSE(copied->isPlaying());
  copied->Stop();  // must not touch the original's voice
  EXPECT_TRUE(original.isPlaying());
}

TEST_F(AudioSourcePlayback, DestroyingTheObjectSilencesItsSounds) {
  AudioSource& source = MakeSource(Sine(440, 2));
  source.Play();
  source.PlayOneShot(Sine(660, 2));
  EXPECT_GT(Listen(1).peak, 0.1f);
  // One Destroy has to end both the source's own clip and the one-shot layered over it.
  Destroy(source.gameObject());
  EXPECT_EQ(Listen(2).peak, 0.0f);
}

TEST_F(AudioSourcePlayback, OneShotsLayerAndStopWithTheSource) {
  AudioSource& source = MakeSource(Sine(440, 2));
  source.volume = 0.25f;
  source.PlayOneShot(source.clip);
  const double one = Listen(10).total();
  // The two-second one-shot has played only ten frames. Without this Stop it would sound on and
  // become a third layer in the next measurement.
  source.Stop();
  source.PlayOneShot(source.clip);
  source.PlayOneShot(source.clip, 1);  // in step with the first: twice the amplitude
  EXPECT_FALSE(source.isPlaying());    // one-shots are not the source's clip
  // Two identical waves in step double the amplitude, and doubled amplitude is four times the
  // energy.
  EXPECT_NEAR(Listen(10).total(), one * 4, one * 0.05);
  source.Stop();
  EXPECT_EQ(Listen(1).peak, 0.0f);
}

TEST_F(AudioSourcePlayback, OneShotEndsOnItsOwn) {
  AudioSource& source = MakeSource(nullptr);
  // A one-shot brings its own clip, so the source needs none. It lasts 0.25 s, which is 15 frames.
  source.PlayOneShot(Sine(440, 0.25));
  EXPECT_GT(Listen(15).peak, 0.1f);
  EXPECT_EQ(Listen(2).peak, 0.0f);
}

class AudioSourceSpatial : public AudioScene {
 protected:
  Heard HearAt(glm::vec3 position, int frames = 10) {
    AudioSource& source = MakeSource(Sine(440, 1), position, true);
    source.Play();
    const Heard heard = Listen(frames);
    // Removing the source here lets positions be measured one at a time, without overlap.
    DestroySources();
    return heard;
  }
};

TEST_F(AudioSourceSpatial, LeftAndRightFollowTheListener) {
  GameObject& camera = CreateObject("camera");
  camera.AddComponent<AudioListener>();
  camera.transform().SetPosition({10, 0, 0});
  // The listener stands at x = 10 and faces +z, so x = 15 is five units to its right and x = 5
  // five units to its left.
  const Heard right = HearAt({15, 0, 0});
  EXPECT_GT(right.right, right.left * 4);
  const Heard left = HearAt({5, 0, 0});
  EXPECT_GT(left.left, left.right * 4);

  camera.transform().SetEulerAngles({0, 180, 0});  // turned around, facing -z
  const Heard behind = HearAt({15, 0, 0});
  EXPECT_GT(behind.left, behind.right * 4);
}

TEST_F(AudioSourceSpatial, GainFallsWithDistanceBeyondMinDistance) {
  CreateObject("camera").AddComponent<AudioListener>();
  const double near = HearAt({0, 0, 1}).total();
  const double closer = HearAt({0, 0, 0.5f}).total();  // inside minDistance: full volume
  const double far = HearAt({0, 0, 4}).total();
  EXPECT_NEAR(closer, near, near * 0.02);
  // Beyond the minimum distance of 1 the gain is 1/distance, so at 4 the energy is (1/4)² = 1/16.
  EXPECT_NEAR(far, near / 16, near / 16 * 0.05);  // gain 1/4 at 4 m
}

// Without a camera component of our own, the ears follow whatever the game points them at.
TEST_F(AudioSourceSpatial, ListenerIsTheSetTransformThenAListenerThenTheMainCamera) {
  EXPECT_EQ(audio().CurrentListener(), nullptr);  // the world origin
  GameObject& camera = CreateObject("camera");
  camera.tag = AudioSystem::kMainCameraTag;
  camera.transform().SetPosition({10, 0, 0});
  // With no listener component in the scene, the object tagged as main camera takes the role.
  EXPECT_EQ(audio().CurrentListener(), &camera.transform());
  const Heard fromCamera = HearAt({15, 0, 0});
  EXPECT_GT(fromCamera.right, fromCamera.left * 4);

  GameObject& ears = CreateObject("ears");
  ears.AddComponent<AudioListener>();
  ears.transform().SetPosition({20, 0, 0});
  EXPECT_EQ(audio().CurrentListener(), &ears.transform());
  // The sound has not moved: x = 15 is right of the camera at 10 but left of the ears at 20, so
  // the side shows which of the two is listening.
  const Heard fromEars = HearAt({15, 0, 0});
  EXPECT_GT(fromEars.left, fromEars.right * 4);

  GameObject& rig = CreateObject("rig");
  audio().SetListenerTransform(&rig.transform());
  EXPECT_EQ(audio().CurrentListener(), &rig.transform());
  Destroy(rig);
  // Destruction is given a frame to complete before the fallback is checked.
  engine_->RunFrames(1);
  EXPECT_EQ(audio().CurrentListener(), &ears.transform());  // a destroyed override lets go
  Destroy(ears);
  engine_->RunFrames(1);
  EXPECT_EQ(audio().CurrentListener(), &camera.transform());
  audio().SetListenerTransform(&camera.transform());
  // Null removes the override and returns to the search order. The camera is then switched off,
  // and an inactive one is not found.
  audio().SetListenerTransform(nullptr);
  camera.SetActive(false);
  EXPECT_EQ(audio().CurrentListener(), nullptr);
}

TEST_F(AudioSourceSpatial, FlatSourcesIgnorePosition) {
  CreateObject("camera").AddComponent<AudioListener>();
  AudioSource& source = MakeSource(Sine(440, 1), {50, 0, 0}, false);
  source.Play();
  const Heard heard = Listen(10);
  // A spatial source 50 units to the right would lean heavily to that side; a flat one stays
  // balanced.
  EXPECT_NEAR(heard.left, heard.right, heard.left * 0.01);
}

// One-shots at a point: a short-lived object plays the clip and goes when it has played, in real time.
struct OneShotCase {
  const char* name;
  float timeScale;
  float groupPitch;
  int framesToLive;  // real frames until the object is gone
};
// GoogleTest calls this to show a case by its name instead of its raw bytes.
void PrintTo(const OneShotCase& c, std::ostream* os) { *os << c.name; }

class PlayClipAtPoint : public AudioSourceRouting, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(PlayClipAtPoint, ObjectLivesForTheClipInRealTime) {
  const OneShotCase& c = GetParam();
  engine_->time().timeScale = c.timeScale;
  player->pitch = c.groupPitch;
  // The Ref turns false once its object is destroyed, which makes it valid to ask after the object
  // has gone.
  Ref<AudioSource> source = AudioSource::PlayClipAtPoint(Sine(440, 0.5), {0, 0, 0}, player);  // 30 frames
  ASSERT_TRUE(source);
  EXPECT_EQ(source->gameObject().name, "One shot sine");
  EXPECT_EQ(source->outputAudioMixerGroup, player);
  // The object must exist one frame before the expected end and be gone one frame after it: for
  // 30, alive at 29 and gone by 31.
  engine_->RunFrames(c.framesToLive - 1);
  EXPECT_TRUE(source) << "gone too early";
  engine_->RunFrames(2);
  EXPECT_FALSE(source) << "still there";
  EXPECT_EQ(Listen(1).peak, 0.0f);
}

// Lifetime is the clip's 30 frames divided by the group pitch: 30 / 2 = 15 and 30 / 0.5 = 60. Time
// scale plays no part, so a paused game still gets 30. At pitch 0 the division has no answer, yet
// the object must still go, after 300 frames.
INSTANTIATE_TEST_SUITE_P(Audio, PlayClipAtPoint,
                         ::testing::Values(OneShotCase{"RunningGame", 1, 1, 30},
                                           OneShotCase{"PausedGame", 0, 1, 30},
                                           OneShotCase{"SlowMotion", 0.5f, 1, 30},
                                           OneShotCase{"FastGroup", 1, 2, 15},
                                           OneShotCase{"SlowGroup", 1, 0.5f, 60},
                                           OneShotCase{"SilencedGroupStillEnds", 1, 0, 300}));

TEST_F(AudioSourceRouting, ClipAtPointIsHeardWhereItIsAndThroughItsGroup) {
  CreateObject("ears").AddComponent<AudioListener>();
  AudioSource::PlayClipAtPoint(Sine(440, 0.5), {8, 0, 0}, player);
  const Heard right = Listen(10);
  EXPECT_GT(right.right, right.left * 4);
  mixer->SetFloat("RocketPitch", 0);  // the exposed pitch of its group silences it, after the ramp
  Listen(1);
  EXPECT_EQ(Listen(1).peak, 0.0f);

  // Without a clip no object is left to refer to, and the returned reference is empty.
  EXPECT_FALSE(AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0}));
}

TEST_F(AudioSourceRouting, ClipAtPointStopsWithItsScene) {
  engine_->scenes().Register("Next", [](Scene&) {});
  // The clip lasts 120 frames and only six run here, so its end can come only from the scene
  // change.
  Ref<AudioSource> source = AudioSource::PlayClipAtPoint(Sine(440, 2), {0, 0, 0});
  EXPECT_GT(Listen(5).peak, 0.1f);
  engine_->scenes().Load("Next");
  engine_->RunFrames(1);
  EXPECT_FALSE(source);
  EXPECT_EQ(Listen(1).peak, 0.0f);
}

}  // namespace
}  // namespace engine::test
