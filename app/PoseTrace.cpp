/*
 * Hooks into the end of each frame and, when the interval divides the frame number, traces a pose
 * for each racer in the race controller's finished and unfinished lists. Without a controller
 * nothing is written.
 */
#include "PoseTrace.h"

#include <algorithm>
#include <cmath>

#include "core/MainController.h"
#include "core/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace app {

namespace {

// Rounds in double: 1.2346f becomes 1234.6, then 1235, then 1.235.
double Rounded(float value) { return std::round(double(value) * 1000.0) / 1000.0; }

void WritePose(engine::GameObject& racer) {
  const auto* player = racer.GetComponent<game::Player>();
  const std::string name = player && !player->playerName.empty() ? player->playerName : racer.name;
  const glm::vec3 position = racer.transform().position();
  engine::trace::Write("pose", {{"name", name}, {"x", Rounded(position.x)}, {"z", Rounded(position.z)}});
}

}  // namespace

PoseTrace::PoseTrace(engine::Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddHook(engine::FramePhase::EndOfFrame, [this] {
    // The interval is tested first, since a modulo by 0 is undefined.
    if (interval_ <= 0 || engine_.time().frameCount % interval_ != 0) return;
    const game::MainController* race = game::MainController::mainController();
    if (!race) return;
    for (const auto* list : {&race->finishedList, &race->unfinishedList})
      for (const auto& racer : *list)
        if (engine::GameObject* object = racer.Get()) WritePose(*object);
  });
}

// The hook captures this, so it must not outlive the object.
PoseTrace::~PoseTrace() { engine_.RemoveHook(hookId_); }

// Negative values become 0, which means off.
void PoseTrace::SetInterval(int frames) { interval_ = std::max(frames, 0); }

}  // namespace app
