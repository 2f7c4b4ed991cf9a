// The referee of one stage: the game state, the racers still racing and those that finished, the
// standings, the race start, and the move on to the next stage or the next level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameStates.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Trace.h"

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

  /// The start-up step: frame rate, roster, the camera's wide view, the saved level. Runs once,
  /// before the level generator builds the stage (the generator calls it first; Start calls it too).
  void StartUp();
  bool startedUp() const { return startedUp_; }

  /// End of the countdown: hides the countdown, shows the live table and "go", reports the start,
  /// and releases every racer.
  void StartRace();
  /// Appends the racer to finishedList and takes it out of unfinishedList.
  void AddToFinished(engine::GameObject& finishedObject);
  /// Finished racers in finishing order, then the others by world z, furthest first (stable).
  std::vector<engine::GameObject*> GetPlayersByPosition() const;
  engine::GameObject* GetFirstPlayer() const;
  engine::GameObject* GetLastPlayer() const;

  /// Next race of the tournament: the racer last now is eliminated, the stage counter goes up (not
  /// past the last stage), the level is saved and "Main" reloads.
  void NextStage();
  /// Next tournament: level + 1, stage 0, an empty roster, saved, "Main" reloads.
  void NextLevel();
  /// Marks every roster entry whose colour is the racer's as eliminated.
  void DestroyLastBot(engine::GameObject& lastBot);
  void ResetLists();
  void SaveCurrentProgress();

  /// Plays `audioToPlay` once at `spawnPoint` through the mixer group `audioGroup` ("Player",
  /// "Enemy", "Master"), on a short-lived object made from `sound`. Traces "sound" {clip, group}.
  void AddSound(const std::shared_ptr<engine::AudioClip>& audioToPlay, const glm::vec3& spawnPoint,
                const std::string& audioGroup);

  /// {"name", "color", "bot"} of a racer as the trace and the standings name it ("Player" for the
  /// player's racer).
  static engine::trace::Fields RacerFields(const engine::GameObject& racer);
  /// Game time when the race started.
  double raceStartTime() const { return raceStartTime_; }

 private:
  engine::Ref<GlobalParams> globalParams_;
  bool startedUp_ = false;
  double raceStartTime_ = 0;
};

}  // namespace game
