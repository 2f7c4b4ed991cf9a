/*
 * Checks that haptics are on until a choice is stored, that the choice is kept as 0 or 1, and that
 * the other stored numbers tried read as off.
 */
#include <gtest/gtest.h>

#include "audio/TapticEngine.h"
#include "engine/platform/Settings.h"
#include "support/TempDataFolder.h"

namespace game {
namespace {

using TapticEngineTest = engine::testing::TempDataFolderTest;

TEST_F(TapticEngineTest, AFreshInstallHasHapticsOn) {
  EXPECT_TRUE(TapticEngine::is_HapticEnabled());
  EXPECT_FALSE(engine::Settings::HasKey(TapticEngine::kEnabledKey));  // reading stores nothing
}

TEST_F(TapticEngineTest, TheChoiceIsStoredAndSurvivesARestart) {
  TapticEngine::setHapticEnabled(false);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(engine::Settings::GetInt("haptic_enabled", -1), 0);
  // Without the reload, the next read could be answered from memory and prove nothing about a
  // restart.
  engine::Settings::Reload();
  EXPECT_FALSE(TapticEngine::is_HapticEnabled());

  TapticEngine::setHapticEnabled(true);
  engine::Settings::Reload();
  EXPECT_EQ(engine::Settings::GetInt("haptic_enabled", -1), 1);
  EXPECT_TRUE(TapticEngine::is_HapticEnabled());
}

TEST_F(TapticEngineTest, OnlyAStoredOneMeansOn) {
  for (int stored : {2, -1, 0}) {
    engine::Settings::SetInt("haptic_enabled", stored);
    EXPECT_FALSE(TapticEngine::is_HapticEnabled()) << stored;
  }
  EXPECT_FALSE(TapticEngine::isHapticSupported());
}

}  // namespace
}  // namespace game
