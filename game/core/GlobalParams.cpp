#include "core/GlobalParams.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Singleton.h"

namespace game {

GlobalParams* GlobalParams::globalParams() { return engine::Singleton<GlobalParams>::Get(); }

void GlobalParams::Describe(engine::Fields& f) { f("currentStage", currentStage); }

void GlobalParams::Awake() {
  // The copy that comes with a reloaded scene never takes part: the first one keeps the roster.
  engine::Singleton<GlobalParams>::Claim(*this, /*keepAcrossLoads=*/true);
}

}  // namespace game
