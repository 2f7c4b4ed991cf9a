// The component on the SDK's own object "[Zarvek]": it runs the SDK's routines and counts frames.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace sdk {

class ZarvekBehaviour final : public engine::Behaviour<ZarvekBehaviour> {
 public:
  void Update() override;
  /// Frames rendered since the last frame-rate measurement, once the SDK is ready.
  int64_t frames = 0;
};

}  // namespace sdk
