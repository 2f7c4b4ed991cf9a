/*
 * Runs one stage from start-up to the reload that replaces it. StartUp fetches the roster and the
 * saved level, StartRace releases the racers in unfinishedList, and AddToFinished moves each to
 * finishedList as it arrives. Standings are not stored but worked out from both lists on each
 * call. NextStage and NextLevel carry the outcome over in the roster and the saved level, since
 * the lists end with the scene.
 */
#include "core/MainController.h"

#include <algorithm>
#include <cmath>

#include "audio/OneShotSound.h"
#include "core/GlobalParams.h"
#include "core/Player.h"
#include "core/RaceEvents.h"
#include "core/TrackCatalogue.h"
#include "core/Var.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "sdk/Zarvek.h"

namespace game {

MainController* MainController::mainController() { return engine::Singleton<MainController>::Get(); }

void MainController::Describe(engine::Fields& f) {
  f("sound", sound)("mainAudioMixer", mainAudioMixer)("rateUsAfterLevel", rateUsAfterLevel)(
      "rateUsAfterStage", rateUsAfterStage);
}

void MainController::Awake() { engine::Singleton<MainController>::Claim(*this); }

void MainController::Start() { StartUp(); }

void MainController::StartUp() {
  // Makes the second call harmless, whichever caller comes first, and keeps a controller that is
  // not the registered one from announcing a start-up.
  if (live_.startedUp || mainController() != this) return;
  live_.startedUp = true;
  engine::Time::SetTargetFrameRate(60);
  // May be null when no roster exists; StartRace then counts the stage as 0 and NextStage skips
  // the elimination.
  live_.globalParams = GlobalParams::globalParams();
  RaceEvents::Announce(StageStartingUp{});
  // Read after the announcement, so listeners to StageStartingUp cannot rely on currentLevel yet.
  currentLevel = Var::GetCurrentLevel();
}

void MainController::StartRace() {
  RaceEvents::Announce(RaceStarting{});
  const int stage = live_.globalParams ? live_.globalParams->currentStage : 0;
  // Stage 0 opens a level, so the level is reported once per tournament run and the stage each
  // time. Both counters are 0-based and reported from 1: level 4, stage 0 goes out as level 5,
  // stage 1.
  if (stage == 0) sdk::Zarvek::trackLevelStarted(currentLevel + 1);
  sdk::Zarvek::trackStageStarted(stage + 1, currentLevel + 1);
  // A copy: the racers are released as the list stands at the start.
  const auto racers = unfinishedList;
  // The references are weak, so a racer destroyed before the start is passed over.
  for (const auto& ref : racers)
    if (engine::GameObject* racer = ref.Get()) RaceEvents::Announce(RacerReleased{*racer});
  live_.raceStartTime = engine::Time::State().time;
  engine::trace::Write("race_started", {{"level", currentLevel}, {"stage", stage}});
}

engine::GameObject* MainController::stageTrack() const { return live_.stageTrack.Get(); }

void MainController::SetStageTrack(engine::GameObject* track) { live_.stageTrack = track; }

void MainController::AddToFinished(engine::GameObject& finishedObject) {
  // Appended without a check for duplicates: calling this twice for one racer would list it twice
  // in the standings.
  finishedList.emplace_back(&finishedObject);
  auto it =
      std::find_if(unfinishedList.begin(), unfinishedList.end(),
                   [&](const engine::Ref<engine::GameObject>& ref) { return ref.Get() == &finishedObject; });
  if (it != unfinishedList.end()) unfinishedList.erase(it);
}

std::vector<engine::GameObject*> MainController::GetPlayersByPosition() const {
  std::vector<engine::GameObject*> standings;
  // Finishers keep their place whatever their z is now, so only the racers still under way are
  // sorted.
  for (const auto& ref : finishedList)
    if (engine::GameObject* racer = ref.Get()) standings.push_back(racer);
  std::vector<engine::GameObject*> racing;
  for (const auto& ref : unfinishedList)
    if (engine::GameObject* racer = ref.Get()) racing.push_back(racer);
  // Stable: racers at the same z keep their order in the list (bots in spawn order, then the player).
  std::stable_sort(racing.begin(), racing.end(), [](engine::GameObject* a, engine::GameObject* b) {
    return a->transform().position().z > b->transform().position().z;
  });
  standings.insert(standings.end(), racing.begin(), racing.end());
  return standings;
}

engine::GameObject* MainController::GetFirstPlayer() const {
  const auto standings = GetPlayersByPosition();
  return standings.empty() ? nullptr : standings.front();
}

engine::GameObject* MainController::GetLastPlayer() const {
  const auto standings = GetPlayersByPosition();
  return standings.empty() ? nullptr : standings.back();
}

void MainController::NextStage() {
  // Built afresh as the level generator builds it: a composed level draws its tracks again.
  const int stages = int(TrackCatalogue::LevelTracks(currentLevel).size());
  GlobalParams* roster = live_.globalParams.Get();
  // With 5 stages the counter stops at 4. On that last stage nobody is eliminated and the same
  // stage loads again.
  if (roster && roster->currentStage < stages - 1) {
    roster->currentStage += 1;
    // Must come before ResetLists, because the last place is worked out from the two lists.
    if (engine::GameObject* last = GetLastPlayer()) DestroyLastBot(*last);
  }
  ResetLists();
  Var::SetCurrentLevel(currentLevel);
  engine::trace::Write("level_saved", {{"level", currentLevel}});
  Var::ChangeScene("Main", Var::kFadeColor, Var::kFadeDamp);
}

void MainController::DestroyLastBot(engine::GameObject& lastBot) {
  const Player* player = lastBot.GetComponent<Player>();
  GlobalParams* roster = GlobalParams::globalParams();
  if (!player || !roster) return;
  // The colour name is the key; every matching entry is marked, with no early exit.
  for (size_t i = 0; i < roster->botList.size(); ++i) {
    GlobalParams::BotParams entry = roster->botList[i];
    // A racer whose colour is in no entry leaves the roster unchanged.
    if (entry.botColor != player->color) continue;
    entry.isTerminated = true;
    roster->botList[i] = entry;
    engine::trace::Write("eliminated",
                         {{"name", entry.botName}, {"color", entry.botColor}, {"slot", entry.botNumber}});
  }
}

void MainController::NextLevel() {
  // The level of the stage's registered referee goes up, and that level is the one saved.
  MainController& referee = mainController() ? *mainController() : *this;
  referee.currentLevel += 1;
  if (GlobalParams* roster = live_.globalParams.Get()) roster->currentStage = 0;
  // Emptied so that eliminations of the finished tournament do not carry into the next one; the
  // roster object itself outlives the reload.
  if (GlobalParams* roster = GlobalParams::globalParams()) roster->botList.clear();
  ResetLists();
  Var::SetCurrentLevel(referee.currentLevel);
  engine::trace::Write("level_saved", {{"level", referee.currentLevel}});
  Var::ChangeScene("Main", Var::kFadeColor, Var::kFadeDamp);
}

void MainController::ResetLists() {
  unfinishedList.clear();
  finishedList.clear();
}

void MainController::SaveCurrentProgress() { Var::SetCurrentLevel(currentLevel); }

void MainController::AddSound(const std::shared_ptr<engine::AudioClip>& audioToPlay,
                              const glm::vec3& spawnPoint, const std::string& audioGroup) {
  engine::GameObject* prototype = sound.Get();
  if (!prototype) return;
  std::shared_ptr<engine::AudioMixerGroup> group;
  // Without a mixer or a matching group the sound is still played, with a null group. Of several
  // matches the first is taken.
  if (mainAudioMixer)
    if (const auto groups = mainAudioMixer->FindMatchingGroups(audioGroup); !groups.empty())
      group = groups.front();
  OneShotSound::Play(engine::Instantiate(*prototype, spawnPoint, transform().rotation()), audioToPlay, group,
                     audioGroup);
}

}  // namespace game
