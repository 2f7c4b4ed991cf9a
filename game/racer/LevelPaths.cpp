/*
 * Samples the player's drive as positions spaced by forward distance, and on releasing a key
 * appends a copy to the levelPaths of the roster object's LevelPaths. Bots pick their route from
 * such lists through PlayerControls::GetBotPath.
 */
#include "racer/LevelPaths.h"

#include "core/GlobalParams.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "racer/PlayerControls.h"

namespace game {

void LevelPaths::LevelPathList::Describe(engine::Fields& f) { f("path", path)("level", level); }

void LevelPaths::Describe(engine::Fields& f) { f("step", step)("record", record)("levelPaths", levelPaths); }

void LevelPaths::Start() { live_.previousPosition = transform().position(); }

void LevelPaths::Update() {
  const PlayerControls* controls = GetComponent<PlayerControls>();
  if (!controls || controls->isBot || !record) return;
  const glm::vec3 position = transform().position();
  // Only z is compared and advanced, so sideways or backward movement adds no point. With step 5
  // and a start at z 0, a point taken at 5.2 puts the next one beyond 10.2.
  if (position.z > live_.previousPosition.z + step) {
    live_.positionList.push_back(position);
    live_.previousPosition.z = position.z;
  }
  if (engine::Input::GetDevKeyDown(engine::Key::A)) engine::Time::SetTimeScale(0);
  if (engine::Input::GetKeyUp(engine::Key::W) && engine::Input::devBuild()) {
    GlobalParams* roster = GlobalParams::globalParams();
    LevelPaths* collector = roster ? roster->GetComponent<LevelPaths>() : nullptr;
    if (!collector) return;
    // The recording is not cleared, so a second store in the same run adds a longer path that
    // repeats the first.
    collector->levelPaths.push_back({live_.positionList, 0});
    engine::trace::Write("path_stored",
                         {{"points", live_.positionList.size()}, {"paths", collector->levelPaths.size()}});
    engine::LogInfo("stored a path of ", live_.positionList.size(), " points (", collector->levelPaths.size(),
                    " collected)");
  }
}

}  // namespace game
