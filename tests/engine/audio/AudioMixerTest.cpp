/*
 * Checks how mixer groups are looked up, how volume and pitch combine down the tree, and how
 * exposed parameters reach a group's own fields. A parameter acts as a named view of one property
 * of one group, so the tests change one side and read the other. The tests build their own
 * GameMixer, which keeps a change in one from leaking into the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

// The game's mixer: Master with Player and Enemy under it, and one nested group to test depth.
struct GameMixer {
  // Members initialise in declaration order, and this order matters: the mixer has to exist before
  // groups are added, and Player before Engine can name it as parent. Player gives no parent and
  // still lands under Master, just as Enemy does by naming it.
  std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>("Main");
  std::shared_ptr<AudioMixerGroup> player = mixer->AddGroup("Player");
  std::shared_ptr<AudioMixerGroup> enemy = mixer->AddGroup("Enemy", "Master");
  std::shared_ptr<AudioMixerGroup> engineHum = mixer->AddGroup("Engine", "Player");
};

TEST(AudioMixerGroups, FindByPathOrTrailingName) {
  GameMixer game;
  struct Case {
    const char* query;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"Master", {"Master"}},
      {"Player", {"Master/Player"}},
      {"Master/Player", {"Master/Player"}},
      {"Enemy", {"Master/Enemy"}},
      {"Engine", {"Master/Player/Engine"}},
      {"Player/Engine", {"Master/Player/Engine"}},
      {"layer", {}},  // a part of a name is not a name
      {"Master/Enemy/Engine", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    for (const auto& group : game.mixer->FindMatchingGroups(c.query)) found.push_back(group->path());
    EXPECT_EQ(found, c.paths) << c.query;
    // FindGroup has to agree with the list search: null exactly when nothing matches.
    EXPECT_EQ(game.mixer->FindGroup(c.query) != nullptr, !c.paths.empty()) << c.query;
  }
  EXPECT_EQ(game.mixer->FindGroup("Player"), game.player);
}

TEST(AudioMixerGroups, SameNameUnderTwoParentsMatchesBoth) {
  GameMixer game;
  auto enemyEngine = game.mixer->AddGroup("Engine", "Enemy");
  const auto found = game.mixer->FindMatchingGroups("Engine");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], game.engineHum);  // in the order they were added
  EXPECT_EQ(found[1], enemyEngine);
}

TEST(AudioMixerGroups, SettingsMultiplyIntoParents) {
  GameMixer game;
  game.mixer->master()->volume = 0.5f;
  game.player->volume = 0.5f;
  game.engineHum->pitch = 1.5f;
  game.player->pitch = 2;
  // Own value times those of the ancestors: volume 1 × 0.5 × 0.5 = 0.25, pitch 1.5 × 2 × 1 = 3.
  // Enemy sits beside Player, so only Master's 0.5 reaches it.
  EXPECT_FLOAT_EQ(game.engineHum->EffectiveVolume(), 0.25f);
  EXPECT_FLOAT_EQ(game.engineHum->EffectivePitch(), 3.0f);
  EXPECT_FLOAT_EQ(game.enemy->EffectiveVolume(), 0.5f);
  EXPECT_FLOAT_EQ(game.enemy->EffectivePitch(), 1.0f);
}

TEST(AudioMixerGroups, BadGroupsAreRefused) {
  GameMixer game;
  EXPECT_THROW(game.mixer->AddGroup(""), std::invalid_argument);
  EXPECT_THROW(game.mixer->AddGroup("A/B"), std::invalid_argument);
  EXPECT_THROW(game.mixer->AddGroup("Player"), std::invalid_argument);        // sibling of the same name
  EXPECT_THROW(game.mixer->AddGroup("X", "Nowhere"), std::invalid_argument);  // unknown parent
  AudioMixer other;
  // A mixer exposes only groups of its own tree.
  EXPECT_THROW(other.ExposeParameter("P", *game.player, MixerProperty::Pitch), std::invalid_argument);
}

TEST(AudioMixerParameters, ExposedParameterWritesThroughToItsGroup) {
  GameMixer game;
  game.mixer->ExposeParameter("RocketPitch", *game.player, MixerProperty::Pitch);
  game.mixer->ExposeParameter("EnemyVolume", *game.enemy, MixerProperty::Volume);

  EXPECT_TRUE(game.mixer->SetFloat("RocketPitch", 2));
  EXPECT_FLOAT_EQ(game.player->pitch, 2);
  EXPECT_FLOAT_EQ(game.engineHum->EffectivePitch(), 2);  // children follow
  float value = -1;
  EXPECT_TRUE(game.mixer->GetFloat("RocketPitch", value));
  EXPECT_FLOAT_EQ(value, 2);

  game.player->pitch = 0.75f;  // the group is the truth, however it was changed
  EXPECT_TRUE(game.mixer->GetFloat("RocketPitch", value));
  EXPECT_FLOAT_EQ(value, 0.75f);

  EXPECT_TRUE(game.mixer->SetFloat("RocketPitch", 0));  // a standing racer
  EXPECT_FLOAT_EQ(game.player->pitch, 0);
  // A negative linear volume is clamped to silence.
  EXPECT_TRUE(game.mixer->SetFloat("EnemyVolume", -3));
  EXPECT_FLOAT_EQ(game.enemy->volume, 0);

  // Clearing goes back to the neutral pitch 1, not to the 0.75 that stood before the last
  // SetFloat.
  EXPECT_TRUE(game.mixer->ClearFloat("RocketPitch"));
  EXPECT_FLOAT_EQ(game.player->pitch, 1);
}

TEST(AudioMixerParameters, UnknownNamesChangeNothing) {
  GameMixer game;
  game.mixer->ExposeParameter("RocketPitch", *game.player, MixerProperty::Pitch);
  float value = 42;
  // Parameter names are case-sensitive.
  EXPECT_FALSE(game.mixer->SetFloat("rocketpitch", 3));
  EXPECT_FALSE(game.mixer->GetFloat("Missing", value));
  EXPECT_FALSE(game.mixer->ClearFloat("Missing"));
  // A failed read leaves the caller's variable as it was.
  EXPECT_FLOAT_EQ(value, 42);
  for (const auto& group : game.mixer->groups()) EXPECT_FLOAT_EQ(group->pitch, 1) << group->path();
}

TEST(AudioMixerParameters, DecibelVolume) {
  GameMixer game;
  game.mixer->ExposeParameter("MusicDb", *game.enemy, MixerProperty::VolumeDecibels);
  float value = 1;
  EXPECT_TRUE(game.mixer->GetFloat("MusicDb", value));
  EXPECT_FLOAT_EQ(value, 0);
  // Gain is 10^(dB/20), so -20 dB gives 0.1.
  game.mixer->SetFloat("MusicDb", -20);
  EXPECT_NEAR(game.enemy->volume, 0.1f, 1e-6);
  // By the formula -80 dB would be 0.0001, but it counts as full silence. Reading silence back
  // gives -80 instead of minus infinity.
  game.mixer->SetFloat("MusicDb", -80);
  EXPECT_FLOAT_EQ(game.enemy->volume, 0);
  EXPECT_TRUE(game.mixer->GetFloat("MusicDb", value));
  EXPECT_FLOAT_EQ(value, -80);
}

}  // namespace
}  // namespace engine
