// The page's window.thrusterInterfaceRect(path): where an interface object of the running scene is,
// in the page's CSS pixels, so a browser test taps a button by its name and a panel that gains a
// row moves nothing for it. It only reads the layout; a player's page never calls it.
#include "InterfaceProbe.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

// clang-format off
EM_JS(void, thrustercup_install_interface_probe, (), {
  window.thrusterInterfaceRect = function (path) {
    const length = lengthBytesUTF8(path) + 1;
    const text = _malloc(length);
    stringToUTF8(path, text, length);
    const answer = UTF8ToString(_thrustercup_interface_rect(text));
    _free(text);
    return JSON.parse(answer);
  };
});
// clang-format on

namespace app {

namespace {

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> names;
  std::istringstream parts(path);
  for (std::string name; std::getline(parts, name, '/');)
    if (!name.empty()) names.push_back(name);
  return names;
}

// The object is named as the path's last name, and the earlier names are its ancestors', in that
// order but not necessarily next to each other: "Sound/Down" is the Down button of the Sound row.
bool Matches(const engine::Transform& object, const std::vector<std::string>& names) {
  if (names.empty() || object.gameObject().name != names.back()) return false;
  size_t wanted = names.size() - 1;
  for (const engine::Transform* up = object.parent(); up && wanted > 0; up = up->parent())
    if (up->gameObject().name == names[wanted - 1]) --wanted;
  return wanted == 0;
}

const engine::Transform* FindUnder(const engine::Transform& at, const std::vector<std::string>& names) {
  if (!at.gameObject().activeInHierarchy()) return nullptr;
  if (Matches(at, names)) return &at;
  for (const engine::Transform* child : at.children())
    if (const engine::Transform* found = FindUnder(*child, names)) return found;
  return nullptr;
}

// A tap at its centre would press it now: interactable, and nothing else on top there.
bool Pressable(engine::GameObject& object, const engine::UiRect& rect) {
  auto* selectable = object.GetComponent<engine::Selectable>();
  if (!selectable || !selectable->IsInteractable() || rect.size.x < 2 || rect.size.y < 2) return false;
  engine::GameObject* hit = engine::EventSystem::Get().Raycast(rect.center());
  return hit && engine::EventSystem::SelectableFor(*hit) == selectable;
}

}  // namespace

void InstallInterfaceProbe() { thrustercup_install_interface_probe(); }

}  // namespace app

// {"x", "y", "width", "height", "pressable"} of the first active object the path names, in CSS
// pixels from the page's top-left corner; "null" when none is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* thrustercup_interface_rect(const char* path) {
  static std::string answer;
  answer = "null";
  engine::Engine* engine = engine::Engine::Current();
  if (!engine || !path) return answer.c_str();
  const std::vector<std::string> names = app::Split(path);
  for (engine::Canvas* canvas : engine::Canvas::RootsOf(engine->scene())) {
    const engine::Transform* found = app::FindUnder(canvas->gameObject().transform(), names);
    auto* rect = found ? found->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) continue;
    const engine::UiRect screen = rect->ScreenRect();
    const float css = engine::Screen::dpiScale() > 0 ? 1.0f / engine::Screen::dpiScale() : 1.0f;
    answer = nlohmann::json{{"x", screen.min.x * css},
                            {"y", screen.min.y * css},
                            {"width", screen.size.x * css},
                            {"height", screen.size.y * css},
                            {"pressable", app::Pressable(found->gameObject(), screen)}}
                 .dump();
    break;
  }
  return answer.c_str();
}
