// The engine service behind Input: queued events, this frame's pointer and key state, the script.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"

namespace engine {

/// Made by the first Input call on an engine, or explicitly by the application with
/// `engine.Service<InputSystem>()` before the first frame. Its FramePhase::Input hook first feeds the
/// playing script's events for the frame, then collects every queued event into this frame's state.
class InputSystem : public EngineService {
 public:
  explicit InputSystem(Engine& engine);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  /// Plays a script from the next frame on; replaces any script playing.
  void Play(InputScript script);
  const InputScript* script() const { return script_ ? &*script_ : nullptr; }

  void Push(const InputScript::Event& event);  ///< the frame field is ignored
  void Reset();

  struct KeyState {
    bool down = false, up = false, held = false;
  };
  struct PointerState {
    KeyState button;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
  };
  const PointerState& pointer() const { return pointer_; }
  const KeyState& key(Key key) const { return keys_[size_t(key)]; }

 private:
  void Collect();

  Engine& engine_;
  int hookId_ = 0;
  std::vector<InputScript::Event> queue_;
  std::optional<InputScript> script_;
  PointerState pointer_;
  glm::vec2 previousPosition_{0.0f};
  std::array<KeyState, size_t(Key::Count)> keys_{};
};

}  // namespace engine
