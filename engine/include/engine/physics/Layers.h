// Collision layers and masks: which colliders meet each other, and which ones a query sees.
#pragma once

#include <cstdint>

namespace engine {

/// Every collider is on one of 32 layers, 0..31 (0 unless set). A mask is a set of layers, one bit
/// each: LayerBit(racers) | LayerBit(ragdolls).
constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t kNoLayers = 0;

/// The mask holding only `layer`; empty for a number outside 0..31.
constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }

/// Whether a ray cast or an overlap query also reports triggers.
enum class QueryTriggers {
  Ignore,   ///< only colliders that push back (the usual: ground probes, camera checks)
  Collide,  ///< triggers too
};

}  // namespace engine
