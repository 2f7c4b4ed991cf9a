// A soft dark disc on the ground under a moving object, standing in for a real shadow.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// Put it on the root of a dynamic object (a racer). The renderer probes straight down from the
/// bottom of the object's renderers (its own and its children's) to the first surface of any other
/// renderer and lays the disc there, fading it out with height.
class BlobShadow final : public Behaviour<BlobShadow> {
 public:
  void Describe(Fields& f) override;
  ~BlobShadow() override;

  float radius = 0;           ///< world units; 0 takes half the larger horizontal extent of the object
  float opacity = 0.45f;      ///< darkness at the centre when the object touches the ground, [0, 1]
  float maxDistance = 12.0f;  ///< world units above the ground at which the disc has faded out

  /// Every enabled blob shadow on an active object.
  static const std::vector<BlobShadow*>& Active();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
