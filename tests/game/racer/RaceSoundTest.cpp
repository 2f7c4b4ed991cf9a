// The race's one-shot sounds: an object per sound at its place, routed to the racer's group, that
// goes once its clip has played; and sounds whose objects go first (destroyed, or with the scene at
// a reload while a racer's or hazard's sound still plays) stop at once and leave nothing running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceFixture.h"
#include "audio/Sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "racer/BodyMover.h"
#include "racer/PlayerControls.h"

namespace game::testing {
namespace {

class OneShots : public RaceFixture {
 protected:
  engine::AudioSystem& audio() { return engine.Service<engine::AudioSystem>(); }
  std::shared_ptr<engine::AudioClip> Clip(const char* name) {
    return engine::Assets::Find<engine::AudioClip>(name);
  }
  /// The sound objects of the scene, newest last.
  std::vector<engine::AudioSource*> SoundObjects() {
    std::vector<engine::AudioSource*> found;
    for (const auto& object : engine.scene().objects())
      if (object->GetComponent<Sound>()) found.push_back(object->GetComponent<engine::AudioSource>());
    return found;
  }
  engine::AudioSource& Play(const char* clip, const glm::vec3& at, const char* group) {
    controller().AddSound(Clip(clip), at, group);
    return *SoundObjects().back();
  }
};

TEST_F(OneShots, EachSoundIsItsOwnObjectAtItsPlaceInItsGroupAndGoesWithItsClip) {
  LoadStage();
  engine::AudioSource& crash = Play("crash", {1, 2, 3}, "Player");
  engine::AudioSource& jump = Play("crash", {-4, 0, 9}, "Enemy");
  EXPECT_EQ(SoundObjects().size(), 2u);
  EXPECT_EQ(crash.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(crash.transform().parent(), nullptr);
  EXPECT_EQ(crash.outputAudioMixerGroup->name(), "Player");
  EXPECT_EQ(jump.outputAudioMixerGroup->name(), "Enemy");
  EXPECT_NE(crash.voiceId(), jump.voiceId());
  EXPECT_TRUE(crash.isPlaying());
  EXPECT_TRUE(jump.isPlaying());
  const float length = crash.clip->length();
  engine.RunFrames(int(length * 60) - 2);
  EXPECT_EQ(SoundObjects().size(), 2u);
  engine.RunFrames(4);
  EXPECT_TRUE(SoundObjects().empty());
}

TEST_F(OneShots, ARacersGroupIsPlayerOrEnemy) {
  LoadStage();
  engine.RunFrames(1);  // the racers' first frame: each has chosen its group
  controller().currentGameState = GameStates::Playing;
  for (engine::GameObject* racer : Racers()) racer->GetComponent<BodyMover>()->HitWall();
  size_t player = 0, enemy = 0;
  for (const auto& sound : engine::trace::CapturedEvents("sound")) {
    if (sound["clip"] != Clip("crash")->name()) continue;
    (sound["group"] == "Player" ? player : enemy) += 1;
  }
  EXPECT_EQ(player, 1u);
  EXPECT_EQ(enemy, Racers().size() - 1);
}

// A sound's object destroyed while it plays: by a reload of the stage (the racer that made it, the
// hazard it came from and the sound all go with the scene), or on its own.
TEST_F(OneShots, ASoundWhoseObjectGoesStopsAtOnceAndNothingOfItRunsOn) {
  const struct {
    const char* name;
    bool reload;
  } cases[] = {{"Reload", true}, {"DestroyedAlone", false}};
  for (const auto& c : cases) {
    LoadStage();
    engine::AudioSource& crash = Play("crash", {0, 0, 0}, "Enemy");
    // The player's racer's own source too: its engine sound with a one-shot over it.
    engine::GameObject* racer = &PlayerRacer();
    auto* voice = racer->GetComponent<engine::AudioSource>();
    voice->PlayOneShot(Clip("jump"));
    engine.RunFrames(2);
    const int crashVoice = crash.voiceId(), racerVoice = voice->voiceId();
    ASSERT_TRUE(audio().IsVoicePlaying(crashVoice)) << c.name;
    ASSERT_TRUE(audio().IsVoicePlaying(racerVoice)) << c.name;
    if (c.reload) {
      LoadStage();
    } else {
      engine::Destroy(crash.gameObject());
      engine::Destroy(*racer);
      engine.RunFrames(1);
    }
    EXPECT_FALSE(audio().IsVoicePlaying(crashVoice)) << c.name;
    EXPECT_FALSE(audio().IsVoicePlaying(racerVoice)) << c.name;
    // The sound's wait for its clip went with it; the frames after the clip's end are quiet.
    engine.RunFrames(120);
    EXPECT_TRUE(SoundObjects().empty()) << c.name;
  }
}

}  // namespace
}  // namespace game::testing
