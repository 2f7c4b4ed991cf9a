/*
 * Switches its object on when the platform matches the flag and off otherwise, once at start.
 */
#include "ui/ActivateByPlatform.h"

#include "core/Var.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"

namespace game {

void ActivateByPlatform::Describe(engine::Fields& f) { f("android", android); }

void ActivateByPlatform::Start() { gameObject().SetActive(Var::IsAndroid() == android); }

}  // namespace game
