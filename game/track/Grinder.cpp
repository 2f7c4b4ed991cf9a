#include "track/Grinder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"

namespace game {

void Grinder::Describe(engine::Fields& f) {
  f("interval", interval)("wall", wall)("spawnPoint", spawnPoint)("maxWalls", maxWalls);
}

void Grinder::Start() {
  live_.started = true;
  if (CanRelease()) live_.cycle = StartRoutine(ReleaseCycle());
}

void Grinder::OnValidate() {
  if (live_.started && !live_.cycle.IsRunning() && CanRelease()) live_.cycle = StartRoutine(ReleaseCycle());
}

bool Grinder::CanRelease() const { return interval > 0 && wall && spawnPoint; }

int Grinder::wallsInFlight() const {
  return int(std::count_if(live_.walls.begin(), live_.walls.end(), [](const auto& w) { return bool(w); }));
}

engine::Routine Grinder::ReleaseCycle() {
  // Each wait reads the interval anew, so a change takes effect from the next wait. An interval
  // tuned down to 0 ends the cycle instead of releasing a wall every frame.
  while (CanRelease()) {
    co_await engine::Seconds(interval);
    SpawnWall();
  }
}

void Grinder::SpawnWall() {
  const engine::GameObject* prototype = wall.Get();
  const engine::GameObject* point = spawnPoint.Get();
  if (!prototype || !point) return;
  ForgetRemovedWalls();
  const size_t cap = size_t(std::max(maxWalls, 1));
  while (live_.walls.size() >= cap) {
    engine::Destroy(*live_.walls.front());
    live_.walls.erase(live_.walls.begin());
  }
  const engine::Transform& at = point->transform();
  engine::GameObject& made = engine::Instantiate(*prototype, at.position(), at.rotation(), &transform());
  live_.walls.emplace_back(&made);
}

void Grinder::ForgetRemovedWalls() {
  std::erase_if(live_.walls, [](const engine::Ref<engine::GameObject>& w) { return !w; });
}

}  // namespace game
