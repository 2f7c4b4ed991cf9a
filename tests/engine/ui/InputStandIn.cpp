// Test-only stand-in for the platform module's input while that module has none: events pushed
// now take effect at the next frame's input phase.
#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"

namespace engine {

namespace {

enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
// Collect reads position for pointer kinds and key for key kinds; the other field keeps a filler
// value.
struct Event {
  Kind kind;
  glm::vec2 position{0};
  Key key = Key::A;
};
// down, up, keysDown and keysUp describe one frame and are cleared by each Collect, while held,
// keys and position carry over until an event changes them.
struct State {
  std::vector<Event> queue;
  bool down = false, held = false, up = false;
  glm::vec2 position{0}, delta{0};
  std::array<bool, size_t(Key::Count)> keys{}, keysDown{}, keysUp{};
  bool dev = false;
};
// One state for the whole process, built on first use, so it outlives any single engine and
// carries over between tests until Reset.
State& TheState() {
  static State state;
  return state;
}

// Clears last frame's edges, then replays the queue in push order. A press and release queued
// together leave down and up both true and held false, so a tap within one frame is still seen.
void Collect() {
  State& s = TheState();
  const glm::vec2 before = s.position;
  s.down = s.up = false;
  s.keysDown.fill(false);
  s.keysUp.fill(false);
  for (const Event& e : s.queue) {
    switch (e.kind) {
      case Kind::PointerDown: s.down = s.held = true, s.position = e.position; break;
      case Kind::PointerMove: s.position = e.position; break;
      case Kind::PointerUp: s.up = true, s.held = false, s.position = e.position; break;
      case Kind::KeyDown: s.keysDown[size_t(e.key)] = s.keys[size_t(e.key)] = true; break;
      case Kind::KeyUp: s.keysUp[size_t(e.key)] = true, s.keys[size_t(e.key)] = false; break;
    }
  }
  // Without this the same events would replay every frame and down would never drop.
  s.queue.clear();
  // Net movement over the frame: moves from (10, 10) to (50, 10) and then (30, 10) give (20, 0). A
  // press at a new position counts too.
  s.delta = s.position - before;
}

// Ties the hook's lifetime to the service: Collect is hooked into the input phase on construction
// and unhooked on destruction.
class InputCollector final : public EngineService {
 public:
  explicit InputCollector(Engine& engine) : engine_(engine) { hook_ = engine.AddHook(FramePhase::Input, Collect); }
  ~InputCollector() override { engine_.RemoveHook(hook_); }

 private:
  Engine& engine_;
  int hook_;
};

void Push(const Event& event) {
  TheState().queue.push_back(event);
  // Requesting the service is what gets Collect hooked into the current engine. With no engine the
  // event simply waits in the queue.
  if (Engine* engine = Engine::Current()) engine->Service<InputCollector>();
}

}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && TheState().down; }
bool Input::GetMouseButton(int button) { return button == 0 && TheState().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && TheState().up; }
glm::vec2 Input::mousePosition() { return TheState().position; }
glm::vec2 Input::mouseDelta() { return TheState().delta; }
bool Input::GetKeyDown(Key key) { return TheState().keysDown[size_t(key)]; }
bool Input::GetKeyUp(Key key) { return TheState().keysUp[size_t(key)]; }
bool Input::GetKey(Key key) { return TheState().keys[size_t(key)]; }
bool Input::GetDevKeyDown(Key key) { return TheState().dev && GetKeyDown(key); }
bool Input::devBuild() { return TheState().dev; }
void Input::SetDevBuild(bool dev) { TheState().dev = dev; }
void Input::PushPointerDown(const glm::vec2& position) { Push({Kind::PointerDown, position}); }
void Input::PushPointerMove(const glm::vec2& position) { Push({Kind::PointerMove, position}); }
void Input::PushPointerUp(const glm::vec2& position) { Push({Kind::PointerUp, position}); }
void Input::PushKeyDown(Key key) { Push({Kind::KeyDown, {0, 0}, key}); }
void Input::PushKeyUp(Key key) { Push({Kind::KeyUp, {0, 0}, key}); }
// Drops queued events, held buttons and keys and the pointer position, but keeps the dev flag. The
// hook is not touched.
void Input::Reset() {
  const bool dev = TheState().dev;
  TheState() = State{};
  TheState().dev = dev;
}

}  // namespace engine
