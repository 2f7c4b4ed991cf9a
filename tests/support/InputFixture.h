// The engine fixture with a clean input state and pointer helpers that press, drag and release at
// window positions through engine::Input, one frame per event, as a finger would.
#pragma once

#include <glm/glm.hpp>

#include "engine/platform/Input.h"
#include "support/EngineFixture.h"

namespace engine::testing {

class InputFixture : public EngineFixture {
 protected:
  InputFixture() { Input::Reset(); }
  ~InputFixture() override { Input::Reset(); }

  /// Window pixels from the top-left corner; each call ends with the frame that collects the event.
  void PressAt(const glm::vec2& at) {
    Input::PushPointerDown(at);
    Frames(1);
  }
  void DragTo(const glm::vec2& at) {
    Input::PushPointerMove(at);
    Frames(1);
  }
  void ReleaseAt(const glm::vec2& at) {
    Input::PushPointerUp(at);
    Frames(1);
  }
  /// Press and release at one place, one frame each.
  void Tap(const glm::vec2& at) {
    PressAt(at);
    ReleaseAt(at);
  }
};

}  // namespace engine::testing
