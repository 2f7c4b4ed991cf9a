#include "engine/render/GraphicsTier.h"

#include <array>

namespace engine {

namespace {

// Medium and low were chosen on the software rasteriser, where the frame is bound by pixels and
// triangles: a smaller 3D view, a share of the exhaust, shadows under the racers nearest
// the camera only, small props dropped once they are a few pixels across, round meshes coarser.
const std::array<TierSettings, 3> kTiers = {{
    {.renderScale = 0.5f,
     .particleShare = 0.15f,
     .maxBlobShadows = 1,
     .sceneryDistance = 80.0f,
     .roundDetail = 0.3f},
    {.renderScale = 0.75f,
     .particleShare = 0.4f,
     .maxBlobShadows = 3,
     .sceneryDistance = 140.0f,
     .roundDetail = 0.5f},
    {},
}};

GraphicsTier current = GraphicsTier::High;

}  // namespace

const char* TierName(GraphicsTier tier) {
  switch (tier) {
    case GraphicsTier::Low:
      return "low";
    case GraphicsTier::Medium:
      return "medium";
    case GraphicsTier::High:
      return "high";
  }
  return "high";
}

std::optional<GraphicsTier> ParseTier(std::string_view name) {
  for (GraphicsTier tier : {GraphicsTier::Low, GraphicsTier::Medium, GraphicsTier::High})
    if (name == TierName(tier)) return tier;
  return std::nullopt;
}

const TierSettings& SettingsOf(GraphicsTier tier) { return kTiers[size_t(tier)]; }

GraphicsTier GraphicsTiers::Current() { return current; }
void GraphicsTiers::Set(GraphicsTier tier) { current = tier; }

}  // namespace engine
