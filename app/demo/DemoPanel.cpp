#include "demo/DemoPanel.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopIn.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;

constexpr glm::vec4 kPanelColor{0.08f, 0.10f, 0.16f, 0.72f};
constexpr glm::vec4 kAccent{1.0f, 0.62f, 0.18f, 1};

GameObject& Element(engine::Scene& scene, const char* name, GameObject& parent, const glm::vec2& anchor,
                    const glm::vec2& position, const glm::vec2& size) {
  GameObject& object = scene.CreateObject(name, &parent.transform());
  object.AddComponent<RectTransform>([&](RectTransform& rt) {
    rt.SetAnchor(anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
  });
  return object;
}

Image& AddImage(GameObject& object, const char* sprite, const glm::vec4& color) {
  return object.AddComponent<Image>([&](Image& image) {
    image.sprite = engine::Sprites::Get(sprite);
    image.type = Image::Type::Sliced;
    image.color = color;
  });
}

Text& AddText(GameObject& object, const std::string& text, float size, engine::TextAnchor alignment,
              const glm::vec4& color = glm::vec4(1)) {
  return object.AddComponent<Text>([&](Text& label) {
    label.text = text;
    label.fontSize = size;
    label.alignment = alignment;
    label.color = color;
    label.raycastTarget = false;
  });
}

// Fills the bar from whatever the demo reports.
class ProgressFill final : public engine::Behaviour<ProgressFill> {
 public:
  std::function<float()> progress;
  void Update() override {
    if (auto* image = GetComponent<Image>(); image && progress) image->fillAmount = progress();
  }
};

// Counts the presses, clicks, and pops the counter in.
class BoostButton final : public engine::Behaviour<BoostButton> {
 public:
  std::function<void()> boost;
  engine::Ref<Text> counter;

  void Start() override {
    GetComponent<engine::Button>()->onClick.AddListener(*this, [this] { Pressed(); });
  }

 private:
  void Pressed() {
    ++presses_;
    if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
    if (Text* label = counter.Get()) {
      label->text = "× " + std::to_string(presses_);
      engine::PopIn(label->gameObject(), engine::Ease::OutBack, 0.3f);
    }
    engine::trace::Write("demo_boost", {{"presses", presses_}});
    if (boost) boost();
  }
  int presses_ = 0;
};

void BuildNamePanel(engine::Scene& scene, GameObject& canvas, std::function<float()> progress) {
  GameObject& panel = Element(scene, "NamePanel", canvas, {0.5f, 1}, {0, -60}, {960, 250});
  AddImage(panel, "panel", kPanelColor);
  AddText(Element(scene, "Name", panel, {0, 1}, {50, -30}, {640, 90}), "Искра Звёздная", 68,
          engine::TextAnchor::MiddleLeft);
  AddText(Element(scene, "Caption", panel, {0, 1}, {50, -112}, {860, 50}), "Player’s rocket · demo run", 38,
          engine::TextAnchor::MiddleLeft, {0.78f, 0.82f, 0.92f, 1});
  GameObject& star = Element(scene, "Star", panel, {1, 1}, {-50, -30}, {96, 96});
  AddImage(star, "star", kAccent).type = Image::Type::Simple;

  GameObject& track = Element(scene, "ProgressTrack", panel, {0.5f, 0}, {0, 40}, {860, 36});
  AddImage(track, "white", {1, 1, 1, 0.18f});
  GameObject& fill = Element(scene, "ProgressFill", track, {0.5f, 0.5f}, {0, 0}, {860, 36});
  Image& bar = AddImage(fill, "white", kAccent);
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillAmount = 0;
  fill.AddComponent<ProgressFill>([&](ProgressFill& p) { p.progress = std::move(progress); });
}

void BuildBoostButton(engine::Scene& scene, GameObject& canvas, std::function<void()> boost) {
  GameObject& button = Element(scene, "BoostButton", canvas, {0.5f, 0}, {0, 150}, {520, 150});
  AddImage(button, "pill", kAccent);
  button.AddComponent<engine::Button>();
  AddText(Element(scene, "Label", button, {0.5f, 0.5f}, {-30, 0}, {400, 120}), "BOOST", 64,
          engine::TextAnchor::MiddleCenter, {0.16f, 0.08f, 0.02f, 1});
  GameObject& counter = Element(scene, "Count", button, {1, 0.5f}, {-70, 0}, {120, 100});
  Text& count = AddText(counter, "", 44, engine::TextAnchor::MiddleCenter, {0.16f, 0.08f, 0.02f, 1});
  button.AddComponent<engine::AudioSource>([](engine::AudioSource& source) {
    source.clip = engine::SoundSynth::UiClick(7);
    source.playOnAwake = false;
    source.spatial = false;
  });
  button.AddComponent<BoostButton>([&](BoostButton& b) {
    b.boost = std::move(boost);
    b.counter = &count;
  });
}

}  // namespace

void BuildDemoPanel(engine::Scene& scene, DemoPanelHooks hooks) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  BuildNamePanel(scene, canvas, std::move(hooks.progress));
  BuildBoostButton(scene, canvas, std::move(hooks.boost));
}

}  // namespace app
