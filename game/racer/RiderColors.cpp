/*
 * Copies a colour between renderers and then over a whole suit, which is found by material name:
 * the first renderer in a figure names the suit, and Paint recolours the ones that share the name.
 */
#include "racer/RiderColors.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

std::string MaterialName(const engine::Renderer& renderer) {
  return renderer.sharedMaterial() ? renderer.sharedMaterial()->name : "";
}

void Paint(engine::GameObject& figure, const std::string& suit, const glm::vec4& color) {
  for (engine::Renderer* renderer : figure.GetComponentsInChildren<engine::Renderer>(true))
    if (MaterialName(*renderer) == suit) renderer->material().SetColor(engine::Material::kColor, color);
}

}  // namespace

void RiderColors::TintSuit(engine::GameObject& figure) {
  engine::Renderer* first = figure.GetComponentInChildren<engine::Renderer>(true);
  if (!first) return;
  const std::string suit = MaterialName(*first);
  // An empty name would also match renderers that have no material, so the rest is then left
  // alone.
  if (!suit.empty()) Paint(figure, suit, first->material().GetColor(engine::Material::kColor));
}

void RiderColors::CopyColor(const engine::GameObject& rider, engine::GameObject& ragdoll) {
  engine::Renderer* from = rider.GetComponentInChildren<engine::Renderer>(true);
  engine::Renderer* to = ragdoll.GetComponentInChildren<engine::Renderer>(true);
  if (!from || !to) return;
  const glm::vec4 color = from->material().GetColor(engine::Material::kColor);
  // Read before material() below gives this renderer its own material, so the search uses the
  // shared name.
  const std::string suit = MaterialName(*to);
  to->material().SetColor(engine::Material::kColor, color);
  if (!suit.empty()) Paint(ragdoll, suit, color);
}

}  // namespace game
