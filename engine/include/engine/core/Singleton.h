// The one live instance of a component type, as the game's controllers use it: an instance
// registers itself unless a live one exists, in which case its own object goes.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

/// Per type T, one slot holding a weak reference: an instance destroyed with its scene reads as
/// absent, so the instance of a freshly loaded scene registers itself.
///
///   void MainController::Awake() { if (!Singleton<MainController>::Claim(*this)) return; ... }
template <typename T>
class Singleton {
 public:
  /// Registers `self` when no live instance is registered and returns true. Otherwise, unless
  /// `self` is the registered instance, destroys `self`'s object (at the end of the frame) and
  /// returns false. With `keepAcrossLoads` the registered instance's object survives scene loads.
  static bool Claim(T& self, bool keepAcrossLoads = false) {
    if (T* live = instance_.Get()) {
      if (live == &self) return true;
      Destroy(self.gameObject());
      return false;
    }
    instance_ = &self;
    if (keepAcrossLoads) self.gameObject().DontDestroyOnLoad();
    return true;
  }
  /// The live registered instance, or nullptr.
  static T* Get() { return instance_.Get(); }
  /// Forgets the registered instance (tests that run several engines in one process).
  static void Reset() { instance_ = nullptr; }

 private:
  static inline Ref<T> instance_;
};

}  // namespace engine
