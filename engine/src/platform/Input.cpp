/*
 * Static queries and pushes over the current engine's InputSystem. A push only queues an event;
 * Collect applies the queue in the engine's Input phase, so a query sees the event after the next
 * collection and not straight away. With no engine, queries read as idle and pushes are dropped.
 * InitFromOptions sets the development flag and can hand the system a script, whose events come
 * back through the same pushes as the window's.
 */
#include "engine/platform/Input.h"

#include <array>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/Options.h"

namespace engine {

namespace {

bool devBuildFlag = false;

// Indexed by the numeric value of Key, so the order must follow the enum. A missing entry would
// still compile and leave an empty name at the end.
constexpr std::array<std::string_view, size_t(Key::Count)> kKeyNames = {
    "A", "D", "F", "G", "S", "W", "X", "Space", "Escape", "Return", "Left", "Right", "Up", "Down"};

// Queries register the service too, so a component that only reads input still gets collection.
InputSystem* System() {
  Engine* engine = Engine::Current();
  return engine ? &engine->Service<InputSystem>() : nullptr;
}

// Out-of-range keys, Key::Count included, get the idle state instead of indexing past the system's
// key array.
const InputSystem::KeyState& KeyOf(Key key) {
  static const InputSystem::KeyState idle;
  InputSystem* system = System();
  return system && key < Key::Count ? system->key(key) : idle;
}

const InputSystem::PointerState& Pointer() {
  static const InputSystem::PointerState idle;
  InputSystem* system = System();
  return system ? system->pointer() : idle;
}

// Collect applies queued events in order and never looks at their frame, so 0 will do here.
void Push(InputScript::Kind kind, glm::vec2 position, Key key = Key::Space) {
  if (InputSystem* system = System())
    system->Push({.frame = 0, .kind = kind, .position = position, .key = key, .target = {}});
}

}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && Pointer().button.down; }
bool Input::GetMouseButton(int button) { return button == 0 && Pointer().button.held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Pointer().button.up; }
glm::vec2 Input::mousePosition() { return Pointer().position; }
glm::vec2 Input::mouseDelta() { return Pointer().delta; }

bool Input::GetKeyDown(Key key) { return KeyOf(key).down; }
bool Input::GetKeyUp(Key key) { return KeyOf(key).up; }
bool Input::GetKey(Key key) { return KeyOf(key).held; }
bool Input::GetDevKeyDown(Key key) { return devBuildFlag && GetKeyDown(key); }
bool Input::devBuild() { return devBuildFlag; }
void Input::SetDevBuild(bool dev) { devBuildFlag = dev; }

void Input::PushPointerDown(const glm::vec2& position) { Push(InputScript::Kind::PointerDown, position); }
void Input::PushPointerMove(const glm::vec2& position) { Push(InputScript::Kind::PointerMove, position); }
void Input::PushPointerUp(const glm::vec2& position) { Push(InputScript::Kind::PointerUp, position); }
void Input::PushKeyDown(Key key) {
  if (key < Key::Count) Push(InputScript::Kind::KeyDown, glm::vec2(0.0f), key);
}
void Input::PushKeyUp(Key key) {
  if (key < Key::Count) Push(InputScript::Kind::KeyUp, glm::vec2(0.0f), key);
}

// Looks the service up and accepts null, because a system that was never registered holds nothing
// to clear.
void Input::Reset() {
  if (Engine* engine = Engine::Current())
    if (InputSystem* system = engine->FindService<InputSystem>()) system->Reset();
}

// A --dev value that is not a number falls back to 1 and so turns development mode on; "--dev=0"
// turns it off, and without the option the flag stays as it was. False means a script was asked
// for but cannot be played.
bool Input::InitFromOptions() {
  if (Options::Has("dev")) SetDevBuild(Options::GetInt("dev", 1) != 0);
  if (!Options::Has("input-script")) return true;
  const std::string path = Options::Get("input-script");
  auto script = InputScript::Load(path);
  if (!script) return false;
  if (!Engine::Current()) {
    LogError("input script: no engine to play \"", path, "\" on");
    return false;
  }
  // The event count has to be read before the script is moved into the system below.
  LogInfo("input script: ", script->events().size(), " event(s) from \"", path, "\"");
  Engine::Get().Service<InputSystem>().Play(std::move(*script));
  return true;
}

namespace {
// The casts matter: std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t c = 0; c < a.size(); ++c)
    if (std::tolower(static_cast<unsigned char>(a[c])) != std::tolower(static_cast<unsigned char>(b[c])))
      return false;
  return true;
}
}  // namespace

std::optional<Key> Input::KeyFromName(std::string_view name) {
  for (size_t i = 0; i < kKeyNames.size(); ++i)
    if (SameName(kKeyNames[i], name)) return Key(i);
  // The key is printed "Enter" on most keyboards and called "Return" by others: both name it.
  if (SameName(name, "Enter")) return Key::Return;
  return std::nullopt;
}

std::string_view Input::KeyName(Key key) { return key < Key::Count ? kKeyNames[size_t(key)] : "?"; }

}  // namespace engine
