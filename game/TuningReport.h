// Every tuning value of a template as the game runs with it, the in-code defaults included (a
// content file writes only what differs from them): what the playtest reports beside its table.
#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

namespace game {

/// {"Object/Path": {"Component": {"field": value, ...}, ...}, ...} for every object of a scene or
/// template, in its order; references as the files write them.
engine::Json TuningReport(const engine::ObjectStore& store);

}  // namespace game
