// Graphics tiers: how much the renderer draws, so a slow device can keep its frame rate. High is
// the full picture; medium and low draw fewer pixels, particles, shadows and far-off pieces.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class GraphicsTier { Low = 0, Medium = 1, High = 2 };

/// What a tier draws. Every knob at its high value leaves the picture as it is.
struct TierSettings {
  /// Share of the frame's width and height the 3D view (with its particles) is drawn at, then
  /// scaled up under the interface, which always has the full resolution. (0, 1].
  float renderScale = 1.0f;
  /// Share of the living particles drawn, spread evenly over each system. (0, 1].
  float particleShare = 1.0f;
  /// Blob shadows drawn at most, those nearest the camera first.
  int maxBlobShadows = 1 << 30;
  /// World units from the camera past which small meshes (scenery, props: bounding radius under
  /// kSceneryRadius) are not drawn. The fog's end still culls everything beyond it.
  float sceneryDistance = 1e30f;
  /// Multiplies a round mesh's size on screen before its number of sides is chosen, so below 1
  /// round meshes drop to fewer sides nearer the camera.
  float roundDetail = 1.0f;
};

/// Meshes under this bounding radius (world units) count as scenery for TierSettings::sceneryDistance;
/// the road's pieces and the walls along it are larger.
inline constexpr float kSceneryRadius = 3.0f;

/// "low", "medium" or "high".
const char* TierName(GraphicsTier tier);
/// The tier named by `name` ("low", "medium", "high"); nothing for anything else.
std::optional<GraphicsTier> ParseTier(std::string_view name);
/// The fixed settings of each tier.
const TierSettings& SettingsOf(GraphicsTier tier);

/// The tier the renderer draws with, for the whole process (high until set). Read once per frame
/// by the renderer and the particle pass; setting it takes effect from the next frame drawn.
class GraphicsTiers {
 public:
  static GraphicsTier Current();
  static void Set(GraphicsTier tier);
  static const TierSettings& Settings() { return SettingsOf(Current()); }
};

}  // namespace engine
