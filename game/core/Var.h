// Small static utilities of the game: the scene change with a fade, platform checks, the saved
// level, the platform's own rate dialogue and a random bot name.
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace game {

class Var {
 public:
  /// The colour and damp every scene change uses: a near-black fade of about 0.73 s each way.
  static constexpr glm::vec4 kFadeColor{0.05f, 0.05f, 0.05f, 1.0f};
  static constexpr float kFadeDamp = 3.25f;
  /// The settings key of the saved 0-based level.
  static constexpr const char* kLevelKey = "level";

  /// Fades the screen to `col`, loads `scene` and fades back (a "Fader" object does it). While a
  /// fade is already on its way another call does nothing (logged), so one press is one change.
  /// Traces "scene_change" {"scene"} for the change it starts.
  static void ChangeScene(const std::string& scene, const glm::vec4& col, float damp);
  /// True while a scene change started by ChangeScene has not finished fading back in.
  static bool IsChangingScene();

  static bool IsMobile();
  static bool IsAndroid();
  static bool IsIos();

  /// Stores the level under "level" (the settings store writes it atomically).
  static void SetCurrentLevel(int level);
  /// The stored level, 0 when none is stored (or the settings file cannot be read: one log line).
  static int GetCurrentLevel();

  /// On iOS only: asks the publisher SDK for the platform's rate dialogue; elsewhere nothing.
  static void ShowRateUs();

  /// A nickname from the pool, drawn with the shared random numbers.
  static std::string GetRandomName();
};

}  // namespace game
