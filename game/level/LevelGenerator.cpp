/*
 * Builds a stage from a track template and ends it again. Start settles the track and StartLevel
 * checks it, places it, spawns the racers and then announces and traces the result; spawning reads
 * the track kept in live_, so that has to be set first. The player's RacerFinished leads through
 * Finish to EndOfStage, which announces how the stage ended. Stage number and bot roster are held
 * in GlobalParams: RestartStage leaves both alone, while RestartLevel resets them before it
 * changes the scene.
 */
#include "level/LevelGenerator.h"

#include "camera/CameraFollow.h"
#include "core/GlobalParams.h"
#include "core/MainController.h"
#include "core/Player.h"
#include "core/RaceEvents.h"
#include "core/TrackCatalogue.h"
#include "core/Var.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/platform/Options.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "level/StageChecks.h"
#include "racer/BodyMover.h"
#include "racer/FloatingJoystick.h"
#include "racer/PlayerControls.h"
#include "racer/RacerTrace.h"
#include "track/Level.h"

namespace game {

namespace {

// Does nothing when the racer has no controls, no rider figure or no renderer at or below that
// figure.
void SetBodyColor(engine::GameObject& racer, const glm::vec4& color) {
  const PlayerControls* controls = racer.GetComponent<PlayerControls>();
  engine::GameObject* body = controls ? controls->playerBody.Get() : nullptr;
  if (!body) return;
  if (auto* renderer = body->GetComponentInChildren<engine::Renderer>(true))
    renderer->material().SetColor(engine::Material::kColor, color);
}

// "--forced-track 7", "World1_Level7" (tracks of the catalogue) or any resource path.
std::string ForcedTrackPath(const std::string& name) {
  // A slash marks a resource path, which is returned as it is without a look into the catalogue.
  // Other names are searched for there, and an unknown one is logged and gives an empty path.
  if (name.find('/') != std::string::npos) return name;
  const std::string path = TrackCatalogue::FindTrack(name);
  if (path.empty()) engine::LogError("--forced-track ", name, ": the track catalogue has no such track");
  return path;
}

// Only the line's renderer is switched, so the object tagged "Finish" stays in place and can still
// be found by its tag.
void ShowFinishLine(bool shown) {
  if (engine::GameObject* finish = engine::FindWithTag("Finish"))
    if (auto* line = finish->GetComponent<engine::MeshRenderer>()) line->SetEnabled(shown);
}

}  // namespace

LevelGenerator* LevelGenerator::levelGenerator() { return engine::Singleton<LevelGenerator>::Get(); }

// playerObject is left out because it is set when the player's racer is spawned.
void LevelGenerator::Describe(engine::Fields& f) {
  f("playerMain", playerMain)("botColors", botColors)("botColorNames", botColorNames)("playerColor",
                                                                                      playerColor);
  f("addBots", addBots)("forcedLevel", forcedLevel)("joystick", joystick);
  f("playerSetBack", playerSetBack)("finishLineHideSeconds", finishLineHideSeconds);
}

void LevelGenerator::Awake() {
  // A generator that cannot claim the registration does not listen for finishes, and Start makes
  // the same test, so it builds no stage either.
  if (!engine::Singleton<LevelGenerator>::Claim(*this)) return;
  RaceEvents::Listen<RacerFinished>(*this, [this](const RacerFinished& finished) {
    if (!finished.bot) Finish(finished.menuDelay);
  });
}

void LevelGenerator::Start() {
  if (levelGenerator() != this) return;
  // Kept before the build because GetCurrentTrack reads the stage number from it, and AddPlayers
  // the roster. Without it the stage counts as 0 and no bots are spawned.
  live_.globalParams = GlobalParams::globalParams();
  // One track in every stage, for playing and recording a single track.
  if (engine::Options::Has("forced-track"))
    forcedLevel = engine::TemplateRef(ForcedTrackPath(engine::Options::Get("forced-track")));
  // The track is chosen from the saved level: the race controller's start-up must have run first.
  if (MainController* controller = MainController::mainController()) controller->StartUp();
  StartLevel();
}

std::vector<engine::GameObject*> LevelGenerator::GetCurrentLevelTracks() const {
  const MainController* controller = MainController::mainController();
  std::vector<engine::GameObject*> tracks;
  for (const std::string& path : TrackCatalogue::LevelTrackPaths(controller ? controller->currentLevel : 0))
    tracks.push_back(engine::LoadTemplate(path));
  // A forced track replaces the whole list, one entry per stage, so the stage index and
  // EndOfStage's test for the last stage work as they do with different tracks.
  if (!forcedLevel.empty()) tracks.assign(size_t(TrackCatalogue::StageCount()), forcedLevel.Get());
  return tracks;
}

engine::GameObject* LevelGenerator::GetCurrentTrack() const {
  const std::vector<engine::GameObject*> tracks = GetCurrentLevelTracks();
  const int stage = live_.globalParams ? live_.globalParams->currentStage : 0;
  // With four tracks the stages 0 to 3 pass; -1 or 4 is logged and gives null, on which StartLevel
  // gives up before placing anything.
  if (stage < 0 || stage >= int(tracks.size())) {
    engine::LogError("stage ", stage, " is outside the level's ", tracks.size(), " tracks");
    return nullptr;
  }
  return tracks[size_t(stage)];
}

std::string LevelGenerator::currentLevelPath() const {
  engine::GameObject* track = currentLevel();
  return track ? engine::Engine::Get().templates().PathOf(track) : "";
}

void LevelGenerator::StartLevel() {
  engine::GameObject* track = GetCurrentTrack();
  if (!track) {
    engine::LogError("the stage has no track to place");
    return;
  }
  // Tested before anything is stored or placed, so a refused stage leaves no track, no racers and
  // no StageReady behind.
  if (!Accepts(*track)) return;
  // Must come before AddPlayers: the spawn points are read from this template, not from the copy
  // placed below.
  live_.currentLevel = engine::TemplateRef(*track);
  MainController* controller = MainController::mainController();
  if (controller) controller->SetStageTrack(track);
  engine::Instantiate(*track, glm::vec3(0), glm::quat(1, 0, 0, 0));
  ShowFinishLine(true);
  AddPlayers();
  if (controller) controller->currentGameState = GameStates::ReadyToPlay;
  if (CameraFollow* camera = CameraFollow::Main()) camera->SetStartFieldOfView();
  // Announced once the track, the racers, the game state and the camera are set, so a listener
  // finds the stage complete.
  RaceEvents::Announce(StageReady{});
  engine::trace::Fields racers = engine::trace::Fields::array();
  if (controller)
    for (const auto& ref : controller->unfinishedList)
      if (engine::GameObject* racer = ref.Get()) {
        engine::trace::Fields entry = RacerTrace::Fields(*racer);
        // -1 means no bot slot and stays for the player. A bot's slot is found by comparing the
        // spawn object it was given with the track's list: one spawned at botSpawnPoints[2] is
        // traced with slot 2.
        int slot = -1;
        if (const auto* mover = racer->GetComponent<BodyMover>(); mover && entry["bot"].get<bool>())
          if (const Level* level = track->GetComponent<Level>())
            for (size_t i = 0; i < level->botSpawnPoints.size(); ++i)
              if (level->botSpawnPoints[i] == mover->spawnPoint) slot = int(i);
        entry["slot"] = slot;
        racers.push_back(entry);
      }
  engine::trace::Write("stage_built", {{"level", controller ? controller->currentLevel : 0},
                                       {"stage", live_.globalParams ? live_.globalParams->currentStage : 0},
                                       {"track", currentLevelPath()},
                                       {"racers", racers}});
  engine::trace::Write("state", {{"state", "ReadyToPlay"}});
}

bool LevelGenerator::Accepts(const engine::GameObject& track) {
  const StageChecks::Problems problems = StageChecks::StageToBuild(*this, track);
  if (problems.empty()) return true;
  // Content the race cannot run: said as --check-content says it, and the run ends with an error
  // rather than going on without a race.
  for (const std::string& problem : problems) engine::LogError("the stage is refused: ", problem);
  engine::trace::Fields lines = engine::trace::Fields::array();
  for (const std::string& problem : problems) lines.push_back(problem);
  engine::trace::Write("stage_refused",
                       {{"track", engine::Engine::Get().templates().PathOf(&track)}, {"problems", lines}});
  // Static, so the refusal can still be asked for when this generator is gone.
  stageRefused_ = true;
  // This only asks for the end of the run; the false returned below is what stops StartLevel from
  // building.
  engine::Engine::Get().RequestQuit();
  return false;
}

bool LevelGenerator::StageRefused() { return stageRefused_; }

void LevelGenerator::AddPlayers() {
  const Level* level = currentLevel() ? currentLevel()->GetComponent<Level>() : nullptr;
  if (!level) {
    engine::LogError("track \"", currentLevelPath(), "\" has no Level component");
    return;
  }
  if (addBots && live_.globalParams) {
    // An empty roster means new opponents: one bot for each spawn slot, numbered 0 to 4 on a track
    // with five, and each enters itself in the roster as it is spawned. A roster with entries
    // brings back the bots it holds instead.
    if (live_.globalParams->botList.empty()) {
      for (int number = 0; number < int(level->botSpawnPoints.size()); ++number)
        InstantiatePlayer(number, true, "", "", false);
    } else {
      AddExistingBotsToStart();
    }
  }
  // The player is spawned with or without bots, and after them, so its racer joins the
  // controller's list behind theirs.
  InstantiatePlayer(0, false, "", "", false);
}

void LevelGenerator::AddExistingBotsToStart() {
  // A copy: spawning never changes the roster of a later stage, but read it as it is now.
  const std::vector<GlobalParams::BotParams> roster = live_.globalParams->botList;
  // A terminated bot keeps its roster entry but gets no racer. The others keep their own numbers,
  // so with bot 2 out the slots 0, 1, 3 and 4 are filled and slot 2 stays empty.
  for (const GlobalParams::BotParams& bot : roster)
    if (!bot.isTerminated) InstantiatePlayer(bot.botNumber, true, bot.botName, bot.botColor, true);
}

// Spawns one racer, sets it up as bot or player and adds it to the controller's list. `existing`
// marks a bot that comes from the roster and must not be entered again. A missing level, racer
// template or spawn point gives null before anything is created.
engine::GameObject* LevelGenerator::InstantiatePlayer(int number, bool isBot, const std::string& name,
                                                      const std::string& color, bool existing) {
  const Level* level = currentLevel() ? currentLevel()->GetComponent<Level>() : nullptr;
  engine::GameObject* prototype = playerMain.Get();
  if (!level || !prototype) return nullptr;
  engine::GameObject* spawn = nullptr;
  // A number outside the track's bot slots leaves `spawn` null, which the error below reports.
  if (isBot && number >= 0 && number < int(level->botSpawnPoints.size()))
    spawn = level->botSpawnPoints[size_t(number)].Get();
  if (!isBot) spawn = level->playerSpawnPoint.Get();
  if (!spawn) {
    engine::LogError("track \"", currentLevelPath(), "\" has no spawn point for ",
                     isBot ? "bot slot " : "the player", isBot ? std::to_string(number) : "");
    return nullptr;
  }
  // The track sits at the origin unrotated, so the template's spawn points are world positions.
  const glm::vec3 position = spawn->transform().position() + (isBot ? glm::vec3(0) : playerSetBack);
  engine::GameObject& racer = engine::Instantiate(*prototype, position, spawn->transform().rotation());
  auto* mover = racer.GetComponent<BodyMover>();
  auto* controls = racer.GetComponent<PlayerControls>();
  auto* player = racer.GetComponent<Player>();
  // StartLevel compares this object with the track's bot spawn points to find the slot it traces.
  if (mover) mover->spawnPoint = spawn;
  if (controls) controls->joystick = joystick;
  if (isBot) {
    if (controls) controls->isBot = true;
    // Both lists have to reach the slot, or neither is used: with 5 colours and 4 names, slot 4
    // gets a white body, and its colour name stays empty unless the roster supplies one.
    const bool hasSlot = number < int(botColors.size()) && number < int(botColorNames.size());
    if (!hasSlot)
      engine::LogError("no bot colour for slot ", number, ": botColors and botColorNames need one per slot");
    SetBodyColor(racer, hasSlot ? botColors[size_t(number)] : glm::vec4(1));
    // Switches off the bot's own sound source; the player's racer keeps its source as the template
    // has it.
    if (auto* voice = racer.GetComponent<engine::AudioSource>()) voice->SetEnabled(false);
    if (player) {
      // A returning bot brings its colour name and its name from the roster; a new one takes the
      // slot's colour name and a random name. The body is coloured by slot number in both cases,
      // and the roster keeps that number, so body and colour name still agree in a later stage.
      player->color = !color.empty() ? color : hasSlot ? botColorNames[size_t(number)] : "";
      player->playerName = !name.empty() ? name : Var::GetRandomName();
      // Only a new bot is entered. Entering a returning one would double it, and the next stage
      // would spawn two racers on the same slot.
      if (!existing && live_.globalParams)
        live_.globalParams->botList.push_back({player->playerName, player->color, false, number});
    }
  } else {
    if (controls) controls->isBot = false;
    if (CameraFollow* camera = CameraFollow::Main()) {
      // The camera is pointed at this racer before StartLevel sets its starting field of view.
      camera->player = &racer;
      camera->follow = true;
    }
    SetBodyColor(racer, playerColor);
    playerObject = &racer;
  }
  // StartLevel reads this list to trace the stage's racers, so a racer missing from it would be
  // missing from "stage_built" too.
  if (MainController* controller = MainController::mainController())
    controller->unfinishedList.emplace_back(&racer);
  return &racer;
}

// The next AddPlayers then finds an empty roster and draws new bots.
void LevelGenerator::ClearBotList() {
  if (GlobalParams* roster = GlobalParams::globalParams()) roster->botList.clear();
}

// Both delays start now and run in real time, independent of each other: with a menuDelay of 3 and
// finishLineHideSeconds at 1, the line disappears after 1 s and EndOfStage runs after 3 s.
void LevelGenerator::Finish(float menuDelay) {
  engine::Tweens::DelayedCall(*this, menuDelay, [this] { EndOfStage(); }).SetRealTime();
  engine::Tweens::DelayedCall(*this, finishLineHideSeconds, [] { ShowFinishLine(false); }).SetRealTime();
}

void LevelGenerator::EndOfStage() {
  const int stages = int(GetCurrentLevelTracks().size());
  const int stage = live_.globalParams ? live_.globalParams->currentStage : 0;
  MainController* controller = MainController::mainController();
  // The standings come from the controller, so without one the trace is left out, but StageEnded
  // is still announced below.
  if (controller) {
    engine::trace::Fields standings = engine::trace::Fields::array();
    for (engine::GameObject* racer : controller->GetPlayersByPosition())
      standings.push_back(RacerTrace::Fields(*racer));
    engine::trace::Write("stage_end",
                         {{"level", controller->currentLevel}, {"stage", stage}, {"standings", standings}});
  }
  // Both the stage and the level must equal the controller's settings, so the flag is raised after
  // one particular stage of one particular level.
  const bool rateUs = controller && stage == controller->rateUsAfterStage &&
                      controller->currentLevel == controller->rateUsAfterLevel;
  // Stages count from 0, so with four tracks stage 3 is the last: 3 >= 4 - 1 holds, and the first
  // field tells listeners that the level is over.
  RaceEvents::Announce(StageEnded{stage >= stages - 1, rateUs});
}

// Stage number and roster are left untouched, so the generator of the reloaded scene builds the
// same stage with the same bots.
void LevelGenerator::RestartStage() { Var::ChangeScene("Main", Var::kFadeColor, Var::kFadeDamp); }

// The stage number and the roster are reset before the scene change, because the next generator
// reads both when it starts.
void LevelGenerator::RestartLevel() {
  if (GlobalParams* roster = GlobalParams::globalParams()) roster->currentStage = 0;
  ClearBotList();
  Var::ChangeScene("Main", Var::kFadeColor, Var::kFadeDamp);
}

}  // namespace game
