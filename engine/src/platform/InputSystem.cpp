#include "engine/platform/InputSystem.h"

namespace engine {

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddHook(FramePhase::Input, [this] { Collect(); });
}

InputSystem::~InputSystem() { engine_.RemoveHook(hookId_); }

void InputSystem::Play(InputScript script) { script_ = std::move(script); }

void InputSystem::Push(const InputScript::Event& event) { queue_.push_back(event); }

void InputSystem::Reset() {
  queue_.clear();
  script_.reset();
  pointer_ = PointerState{};
  previousPosition_ = glm::vec2(0.0f);
  keys_.fill(KeyState{});
}

void InputSystem::Collect() {
  // The script pushes into the same queue as the window, so its events of this frame land now.
  if (script_) script_->FeedUpTo(engine_.time().frameCount);

  pointer_.button.down = pointer_.button.up = false;
  for (KeyState& state : keys_) state.down = state.up = false;
  previousPosition_ = pointer_.position;

  // Every event is applied in order, so a press and a release within one frame both show: down and
  // up are true together and held ends false.
  for (const InputScript::Event& event : queue_) {
    switch (event.kind) {
      case InputScript::Kind::PointerDown:
        pointer_.position = event.position;
        if (!pointer_.button.held) pointer_.button.down = true;
        pointer_.button.held = true;
        break;
      case InputScript::Kind::PointerMove:
        pointer_.position = event.position;
        break;
      case InputScript::Kind::PointerUp:
        pointer_.position = event.position;
        if (pointer_.button.held) pointer_.button.up = true;
        pointer_.button.held = false;
        break;
      case InputScript::Kind::KeyDown: {
        KeyState& state = keys_[size_t(event.key)];
        if (!state.held) state.down = true;  // a repeat of a held key is not a new press
        state.held = true;
        break;
      }
      case InputScript::Kind::KeyUp: {
        KeyState& state = keys_[size_t(event.key)];
        if (state.held) state.up = true;
        state.held = false;
        break;
      }
      case InputScript::Kind::Tap:
      case InputScript::Kind::TapRelease:
        break;  // the script turns taps into pointer events before they are queued
    }
  }
  queue_.clear();
  pointer_.delta = pointer_.position - previousPosition_;
}

}  // namespace engine
