// Keeps its object only on Android, or only off Android; decided once per scene load.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ActivateByPlatform final : public engine::Behaviour<ActivateByPlatform> {
 public:
  /// true: the object stays only on Android; false: only elsewhere.
  bool android = false;

  void Describe(engine::Fields& f) override;
  void Start() override;
};

}  // namespace game
