/*
 * Keeps a coloured panel at a height given in window pixels, and turns HTML colour text into the
 * colour the panel is painted with. The panel is looked up among the root objects of the active
 * scene, kept across scene loads and remembered in a per-engine service. Show stores the height,
 * paints the panel and activates it; LateUpdate then recomputes the rectangle from the stored
 * height, so a resized window is followed without another call to Show.
 */
#include "sdk/ZarvekBanner.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sdk {

namespace {

// Held as an engine service, so the remembered panel belongs to one engine and not to the process.
struct PanelState final : engine::EngineService {
  explicit PanelState(engine::Engine&) {}
  engine::Ref<ZarvekBanner> instance;
};

// Returns -1 for anything that is not a hexadecimal digit. The cast to unsigned char matters
// because tolower is undefined for negative values, which bytes above 127 become where char is
// signed.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower((unsigned char)c));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

ZarvekBanner* ZarvekBanner::instance() {
  PanelState& state = engine::Engine::Get().Service<PanelState>();
  // A panel already held wins, so a second one in a scene loaded later is left alone. The search
  // below looks at root objects only, not at their children.
  if (ZarvekBanner* held = state.instance.Get()) return held;
  for (engine::GameObject* root : engine::Engine::Get().scenes().active().Roots()) {
    ZarvekBanner* panel = root->GetComponent<ZarvekBanner>();
    if (!panel) continue;
    root->name = "[ZarvekBanner]";
    root->DontDestroyOnLoad();
    state.instance = panel;
    return panel;
  }
  return nullptr;
}

void ZarvekBanner::Describe(engine::Fields& f) { f("image", image); }

std::optional<glm::vec4> ZarvekBanner::ParseHtmlColor(const std::string& text) {
  if (!text.empty() && text[0] == '#') {
    const std::string digits = text.substr(1);
    const size_t n = digits.size();
    // Three or four digits are the short form, six or eight the long one; "#12345" has five and is
    // refused.
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::vector<int> values;
    for (char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      values.push_back(d);
    }
    // Starting from all ones leaves alpha opaque when the text gives only three channels.
    glm::vec4 color{1};
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    for (size_t i = 0; i < channels; ++i) {
      // A short digit d stands for the pair dd, and d * 16 + d is d * 17: "#F80" gives 255, 136,
      // 0. In the long form "#FF8000" gives 255, 128, 0.
      const int value = shortForm ? values[i] * 17 : values[2 * i] * 16 + values[2 * i + 1];
      color[int(i)] = float(value) / 255.0f;
    }
    return color;
  }
  struct Named {
    const char* name;
    glm::vec4 color;
  };
  static const Named kNames[] = {
      {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},
      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 1, 0, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"aqua", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"fuchsia", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"silver", {0.75f, 0.75f, 0.75f, 1}},
      {"maroon", {0.5f, 0, 0, 1}},
      {"olive", {0.5f, 0.5f, 0, 1}},
      {"navy", {0, 0, 0.5f, 1}},
      {"teal", {0, 0.5f, 0.5f, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}},
      {"orange", {1, 0.647f, 0, 1}},
      {"brown", {0.647f, 0.165f, 0.165f, 1}},
  };
  // Names match in any letter case, but the text is not trimmed: " red" finds nothing.
  std::string lower;
  for (char c : text) lower += char(std::tolower((unsigned char)c));
  for (const Named& named : kNames)
    if (lower == named.name) return named.color;
  return std::nullopt;
}

void ZarvekBanner::Show(float heightPixels, const std::string& htmlColor) {
  live_.heightPixels = std::max(0.0f, heightPixels);
  // Empty text means white and is no error; only text that cannot be read as a colour reaches the
  // warning.
  std::optional<glm::vec4> color = ParseHtmlColor(htmlColor.empty() ? "#FFFFFF" : htmlColor);
  if (!color) {
    engine::LogWarning("Zarvek: the banner panel colour \"", Utils::ClipForLog(htmlColor),
                       "\" is not an HTML colour; the panel is white");
    color = glm::vec4(1);
  }
  if (engine::Image* panel = image.Get()) panel->color = *color;
  gameObject().SetActive(true);
  // Applied at once, so the new height does not wait for the next LateUpdate.
  Resize();
  engine::trace::Write("banner_panel",
                       {{"shown", true}, {"height", live_.heightPixels}, {"color", htmlColor}});
}

void ZarvekBanner::Hide() {
  // Hiding a hidden panel writes no second trace entry.
  if (!gameObject().activeSelf()) return;
  gameObject().SetActive(false);
  engine::trace::Write("banner_panel", {{"shown", false}});
}

void ZarvekBanner::LateUpdate() { Resize(); }

// The height is in window pixels; the panel's rectangle is in canvas units, whose size in pixels
// follows the window.
void ZarvekBanner::Resize() {
  engine::Image* panel = image.Get();
  if (!panel) return;
  auto* rect = panel->GetComponent<engine::RectTransform>();
  if (!rect) return;
  const engine::UiFrame frame = rect->Frame();
  // A scale of zero or less counts as 1, which keeps the division defined. At a scale of 2, a
  // height of 100 pixels becomes 50 canvas units.
  const float scale = frame.canvasScale > 0 ? frame.canvasScale : 1.0f;
  rect->SetSizeWithCurrentAnchors(1, live_.heightPixels / scale);
}

}  // namespace sdk
