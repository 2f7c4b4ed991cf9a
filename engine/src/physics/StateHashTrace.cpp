#include "engine/physics/StateHashTrace.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

StateHashTrace::StateHashTrace(Engine& engine) : engine_(engine) {
  // At the end of the frame: after its steps, its destroys and any scene load, so a line tells the
  // state the next frame starts from.
  hookId_ = engine_.AddHook(FramePhase::EndOfFrame, [this] {
    if (interval_ <= 0 || engine_.time().frameCount % interval_ != 0) return;
    PhysicsStateHash state;
    if (const auto* world = engine_.scene().FindExtension<PhysicsWorld>()) state = world->StateHash();
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(state.hash));
    trace::Write("state_hash", {{"hash", hex}, {"bodies", state.bodies}});
  });
}

StateHashTrace::~StateHashTrace() { engine_.RemoveHook(hookId_); }

void StateHashTrace::SetInterval(int frames) { interval_ = std::max(frames, 0); }

}  // namespace engine
