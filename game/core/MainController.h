// The referee of one stage: the game state, the racers still racing and those that finished, the
// standings, the race start, and the move on to the next stage or the next level.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/GameStates.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Fresh.h"

namespace engine {
class AudioClip;
class AudioMixer;
class GameObject;
}  // namespace engine

namespace game {

class GlobalParams;

/// Lives in "Main", which is loaded afresh for every stage, so each stage has a new controller.
/// Racers are their root objects; the lists hold weak references.
class MainController final : public engine::Behaviour<MainController> {
 public:
  /// The registered controller of the running "Main", or nullptr.
  static MainController* mainController();

  /// The 0-based level, read from the settings store at start-up (the scene's value is not used).
  int currentLevel = 0;
  /// The template one-shot sounds are made from (an AudioSource and a Sound component).
  engine::TemplateRef sound;
  /// The game's mixer: groups "Master", "Player", "Enemy", exposed parameter "RocketPitch".
  std::shared_ptr<engine::AudioMixer> mainAudioMixer;
  GameStates currentGameState = GameStates::ReadyToPlay;
  /// Racers that crossed the finish, in the order they crossed it.
  std::vector<engine::Ref<engine::GameObject>> finishedList;
  /// Racers still racing: bots in spawn order, then the player.
  std::vector<engine::Ref<engine::GameObject>> unfinishedList;
  /// The rate-us moment: the popup shows on the finish menu of this stage of this level.
  int rateUsAfterLevel = 0;
  int rateUsAfterStage = 1;

  void Describe(engine::Fields& f) override;
  void Awake() override;
  void Start() override;

  /// The start-up step: frame rate, roster, StageStartingUp (the camera's wide view), the saved
  /// level. Runs once, before the level generator builds the stage (the generator calls it first;
  /// Start calls it too).
  void StartUp();
  bool startedUp() const { return live_.startedUp; }

  /// End of the countdown: announces RaceStarting (the interface hides the countdown, shows the
  /// live table and "go"), reports the start, and releases every racer still racing, in list
  /// order, by announcing RacerReleased.
  void StartRace();
  /// Appends the racer to finishedList and takes it out of unfinishedList.
  void AddToFinished(engine::GameObject& finishedObject);
  /// Finished racers in finishing order, then the others by world z, furthest first (stable).
  std::vector<engine::GameObject*> GetPlayersByPosition() const;
  engine::GameObject* GetFirstPlayer() const;
  engine::GameObject* GetLastPlayer() const;

  /// Next race of the tournament: the racer last now is eliminated, the stage counter goes up (not
  /// past the level's last stage in the track catalogue), the level is saved and "Main" reloads.
  void NextStage();
  /// Next tournament: the registered controller's level + 1 (saved), stage 0, an empty roster,
  /// "Main" reloads.
  void NextLevel();
  /// Marks every roster entry whose colour is the racer's as eliminated.
  void DestroyLastBot(engine::GameObject& lastBot);
  void ResetLists();
  void SaveCurrentProgress();

  /// Plays `audioToPlay` once at `spawnPoint` through the mixer group `audioGroup` ("Player",
  /// "Enemy", "Master"), on a short-lived object made from `sound`. Traces "sound" {clip, group}.
  void AddSound(const std::shared_ptr<engine::AudioClip>& audioToPlay, const glm::vec3& spawnPoint,
                const std::string& audioGroup);

  /// Game time when the race started.
  double raceStartTime() const { return live_.raceStartTime; }

  /// The template of the stage's track, as the level generator placed it: the bots' recorded paths
  /// are read from it.
  engine::GameObject* stageTrack() const;
  void SetStageTrack(engine::GameObject* track);

 private:
  // The run of one stage; a copy of the scene's controller starts without it.
  struct Live {
    engine::Ref<GlobalParams> globalParams;
    bool startedUp = false;
    double raceStartTime = 0;
    engine::Ref<engine::GameObject> stageTrack;
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
