// Builds one stage when "Main" starts: places the track, spawns the bots of the roster and the
// player, hands out colours, names, spawn points and the joystick, and shows the main menu; ends
// the stage after the player finishes; restarts a stage or a level.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Fresh.h"

namespace game {

class FloatingJoystick;
class GlobalParams;

class LevelGenerator final : public engine::Behaviour<LevelGenerator> {
 public:
  /// The registered generator of the running "Main", or nullptr.
  static LevelGenerator* levelGenerator();

  /// The racer template, for the player and every bot.
  engine::TemplateRef playerMain;
  /// Body colour and colour name by spawn slot.
  std::vector<glm::vec4> botColors;
  std::vector<std::string> botColorNames;
  glm::vec4 playerColor{1};
  /// Spawn bots at all; when false only the player's racer is spawned.
  bool addBots = false;
  /// When set, every stage of every level races this track.
  engine::TemplateRef forcedLevel;
  /// Handed to every racer's PlayerControls.
  engine::Ref<FloatingJoystick> joystick;
  /// The player's racer, once spawned.
  engine::Ref<engine::GameObject> playerObject;

  /// Where the player's racer starts from its spawn point, in world units (behind it, along the
  /// track's forward axis).
  glm::vec3 playerSetBack{0, 0, -3};
  /// Real seconds from the player's finish to the finish line's hiding.
  float finishLineHideSeconds = 1;

  void Describe(engine::Fields& f) override;
  /// Registers, and listens for the player's racer finishing (RacerFinished): that ends the stage.
  void Awake() override;
  void Start() override;

  /// Builds the stage, unless the content of its track or racer breaks the race's limits
  /// (StageChecks): then the stage is refused, each problem logged and traced ("stage_refused"
  /// {"track", "problems"}), and the run asked to end.
  void StartLevel();
  /// A stage of this run was refused: the application ends with an error.
  static bool StageRefused();
  /// The level's four track templates, stage 0 first (an entry is null for a path that holds no
  /// template); with forcedLevel set, that one four times.
  std::vector<engine::GameObject*> GetCurrentLevelTracks() const;
  engine::GameObject* GetCurrentTrack() const;
  /// The template of the stage's track, kept from the build (never drawn again).
  engine::GameObject* currentLevel() const { return live_.currentLevel.Get(); }
  /// Its resource path (for the trace).
  std::string currentLevelPath() const;

  void AddPlayers();
  void AddExistingBotsToStart();
  engine::GameObject* InstantiatePlayer(int number, bool isBot, const std::string& name,
                                        const std::string& color, bool existing);
  void ClearBotList();
  /// Ends the stage for the player: after `menuDelay` real seconds StageEnded brings up the finish
  /// menu; the finish line is hidden after 1 s.
  void Finish(float menuDelay);
  /// Replays the stage with the same roster (after a watched rewarded advertisement).
  void RestartStage();
  /// Restarts the level from stage 0 with a new roster.
  void RestartLevel();

 private:
  bool Accepts(const engine::GameObject& track);
  void EndOfStage();
  static inline bool stageRefused_ = false;
  // The run of one instance; a copy starts without it.
  struct Live {
    engine::TemplateRef currentLevel;
    engine::Ref<GlobalParams> globalParams;
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
