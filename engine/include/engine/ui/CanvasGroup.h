// One opacity for an object and all its children, and switches for their raycasts and buttons.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

/// The alphas of nested groups multiply. A group at alpha 0 still takes presses unless
/// blocksRaycasts is false (turn that off for faded-out overlays that must let presses through).
class CanvasGroup final : public Behaviour<CanvasGroup> {
 public:
  void Describe(Fields& f) override;
  float alpha = 1;             ///< 0 transparent .. 1 opaque
  bool interactable = true;    ///< false makes every button below non-interactable
  bool blocksRaycasts = true;  ///< false makes every graphic below invisible to the pointer

  /// Product of the alphas of every enabled group on the object and its ancestors.
  static float AlphaOf(const GameObject& object);
  /// False when an enabled group on the object or an ancestor is not interactable.
  static bool InteractableOf(const GameObject& object);
};

}  // namespace engine
