// The cost of racing: one frame of a running stage on the shipped racer and the busiest track (or
// the stress track), every racer moving and steering, a ragdoll in the air or on the road, every
// hazard moving, the walls' and the finish's triggers; no rendering and no interface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "BenchTracks.h"
#include "GameContent.h"
#include "camera/CameraFollow.h"
#include "core/GlobalParams.h"
#include "core/MainController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Options.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelGenerator.h"
#include "racer/BodyMover.h"
#include "racer/FloatingJoystick.h"
#include "racer/LevelPaths.h"
#include "racer/PlayerControls.h"
#include "scenarios/GameStages.h"

namespace {

using engine::GameObject;

constexpr int kCrashEvery = 180;  // frames: one racer hits a wall every 3 s, so a ragdoll is always out
// At 60 frames a second this is every 10 s.
constexpr int kWrapEvery = 600;   // frames between putting the leaders back down the road
// Positions along z: a racer at 450 goes back to 70, one at 419 stays where it is.
constexpr float kWrapFrom = 420, kWrapBy = 380;

// The roster and the tests' stage ("Main" built in code) in one scene, with a joystick for the
// player and the follow camera set as the race scene sets it.
void BuildStage(engine::Scene& scene) {
  scenarios::BuildRoster(scene);
  scenarios::BuildStage(scene, {.configure = {},
                                .camera =
                                    [](game::CameraFollow& c) {
                                      c.offset = {0, 4.6f, 9.5f};
                                      c.followSideways = c.followVertically = true;
                                      c.offsetBoostSpeed = 0.08f;
                                      c.offsetMax = 4;
                                      c.startFieldOfView = 78;
                                    },
                                .joystick = true});
}

// More bots than the track's five slots: rows of five behind the start, on the same spawn points.
void AddBots(int count) {
  game::LevelGenerator& generator = *game::LevelGenerator::levelGenerator();
  game::MainController& controller = *game::MainController::mainController();
  GameObject* prototype = generator.playerMain.Get();
  // A copy, because the loop appends to the controller's list. It keeps the models to the racers
  // present at the start, and indexing by i % 5 needs at least five of them.
  const std::vector<engine::Ref<GameObject>> spawned = controller.unfinishedList;
  for (int i = 0; i < count; ++i) {
    const GameObject* model = spawned[size_t(i % 5)].Get();
    // Bot 7 copies model 2 and stands 4 * (7 / 5 + 1) = 8 m behind it.
    const glm::vec3 at = model->transform().position() + glm::vec3(0, 0, -4.0f * float(i / 5 + 1));
    GameObject& racer = engine::Instantiate(*prototype, at, model->transform().rotation());
    // The new bot shares its model's spawn point, since the track has none of its own for the
    // extra rows.
    racer.GetComponent<game::BodyMover>()->spawnPoint = model->GetComponent<game::BodyMover>()->spawnPoint;
    auto* controls = racer.GetComponent<game::PlayerControls>();
    controls->joystick = generator.joystick;
    controls->isBot = true;
    // Joining this list is what lets Racers() find the bot, for wrapping, crashes and the final
    // counters.
    controller.unfinishedList.emplace_back(&racer);
  }
}

std::vector<GameObject*> Racers() {
  std::vector<GameObject*> racers;
  // The list holds references that can come back null, so those entries are left out and callers
  // may use each pointer unchecked.
  for (const auto& ref : game::MainController::mainController()->unfinishedList)
    if (GameObject* racer = ref.Get()) racers.push_back(racer);
  return racers;
}

// Leaders are put back down the road before they reach the finish, so the race never ends.
void Wrap() {
  for (GameObject* racer : Racers()) {
    glm::vec3 p = racer->transform().position();
    if (p.z < kWrapFrom) continue;
    p.z -= kWrapBy;
    racer->transform().SetPosition(p);
    // Called after the move, so anything it reads from the transform is already the new place.
    racer->GetComponent<game::PlayerControls>()->OnRespawn();
  }
}

void BM_RaceFrame(benchmark::State& state) {
  const int racers = int(state.range(0));
  engine::Engine engine;
  engine::Random::InitState(1);
  game::RegisterGameContent();
  const std::string track = bench::TrackForArg(state.range(1));
  engine::Options::Set("forced-track", track);
  engine.scenes().Register("Bench", BuildStage);
  engine.scenes().Load("Bench");
  engine.scenes().ApplyPendingLoad();
  engine.RunFrames(2);
  AddBots(racers - 6);
  game::MainController& controller = *game::MainController::mainController();
  controller.currentGameState = game::GameStates::Playing;
  controller.StartRace();
  engine.RunFrames(60);
  game::FloatingJoystick& joystick = *game::LevelGenerator::levelGenerator()->joystick.Get();
  const float half = joystick.HalfWidthPixels();

  int64_t frame = 0;
  int crashes = 0;
  for (auto _ : state) {
    // The player weaves: a drag every frame, as a finger would give.
    joystick.FeedDrag({0.15f * half * std::sin(float(frame) * 0.05f), 0});
    if (frame % kCrashEvery == 0) {
      std::vector<GameObject*> bots;
      for (GameObject* racer : Racers())
        if (racer->GetComponent<game::PlayerControls>()->isBot) bots.push_back(racer);
      GameObject* victim = bots[size_t(crashes++) % bots.size()];
      if (auto* mover = victim->GetComponent<game::BodyMover>(); !mover->isDead()) mover->HitWall();
    }
    engine.Tick(1.0 / 60.0);
    if (++frame % kWrapEvery == 0) {
      state.PauseTiming();
      Wrap();
      state.ResumeTiming();
    }
  }
  int moving = 0;
  for (GameObject* racer : Racers()) moving += racer->GetComponent<game::BodyMover>()->moving ? 1 : 0;
  state.counters["racers"] = double(Racers().size());
  state.counters["moving_at_end"] = moving;
  state.counters["crashes"] = crashes;
  state.counters["moving_hazards"] =
      track == bench::kStressTrack ? bench::kStressMovingWalls : bench::MovingHazards(track);
  state.SetLabel(track);
  engine::Options::Clear();
}
BENCHMARK(BM_RaceFrame)
    ->ArgNames({"racers", "track"})
    ->Args({6, 0})
    ->Args({30, 0})
    ->Args({6, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
