/*
 * Puts a name panel with a progress bar and a boost button on one canvas and ties them to the
 * caller through two hooks. BuildDemoPanel moves each hook into the component that runs it:
 * ProgressFill pulls a value every frame, while BoostButton pushes a call on each press. The panel
 * therefore knows nothing of what it measures or boosts.
 */
#include "demo/DemoPanel.h"

#include <string>

#include "audio/SoundPresets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopIn.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::TextAnchor;

// The last number is the opacity: at 0.72 the scene still shows through the panel.
constexpr glm::vec4 kPanelColor{0.08f, 0.10f, 0.16f, 0.72f};
constexpr glm::vec4 kAccent{1.0f, 0.62f, 0.18f, 1};
constexpr glm::vec4 kOnAccent{0.16f, 0.08f, 0.02f, 1};

// Fills the bar from whatever the demo reports.
class ProgressFill final : public engine::Behaviour<ProgressFill> {
 public:
  // May be empty: Update tests it first, because calling an empty std::function throws.
  std::function<float()> progress;
  void Update() override {
    // The image must sit on the same object. The value goes in unclamped, so keeping it within
    // 0..1 is up to the hook; 0.25 stands for a quarter of the bar.
    if (auto* image = GetComponent<Image>(); image && progress) image->fillAmount = progress();
  }
};

// Counts the presses, clicks, and pops the counter in.
class BoostButton final : public engine::Behaviour<BoostButton> {
 public:
  std::function<void()> boost;
  engine::Ref<Text> counter;

  // The hook is a function and is not listed as a field, so it has to be set in code.
  void Describe(engine::Fields& f) override { f("counter", counter); }

  void Start() override {
    // Needs a Button on the same object, as BuildBoostButton provides; the pointer is used without
    // a test.
    GetComponent<engine::Button>()->onClick.AddListener(*this, [this] { Pressed(); });
  }

 private:
  void Pressed() {
    // Counting comes first so that the label and the trace agree: the first press gives "× 1" and
    // presses 1. Sound, label and hook are each optional.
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

void BuildNamePanel(GameObject& canvas, std::function<float()> progress) {
  GameObject& panel =
      engine::Panel(canvas, "NamePanel", {.anchor = {0.5f, 1}, .position = {0, -60}, .size = {960, 250}},
                    kPanelColor, "panel");
  engine::Label(panel, "Name", {.anchor = {0, 1}, .position = {50, -30}, .size = {640, 90}}, "Искра Звёздная",
                {.fontSize = 68, .alignment = TextAnchor::MiddleLeft});
  engine::Label(panel, "Caption", {.anchor = {0, 1}, .position = {50, -112}, .size = {860, 50}},
                "Player’s rocket · demo run",
                {.fontSize = 38, .alignment = TextAnchor::MiddleLeft, .color = {0.78f, 0.82f, 0.92f, 1}});
  engine::ImageWidget(panel, "Star", {.anchor = {1, 1}, .position = {-50, -30}, .size = {96, 96}}, "star",
                      kAccent);

  GameObject& track =
      engine::Panel(panel, "ProgressTrack", {.anchor = {0.5f, 0}, .position = {0, 40}, .size = {860, 36}},
                    {1, 1, 1, 0.18f}, "white");
  // Covers the whole track; how much of it is seen is left to fillAmount, so the dim track shows
  // through as the remainder.
  GameObject& fill = engine::Panel(track, "ProgressFill", engine::Place::Fill(), kAccent, "white");
  // Relies on Panel having put an Image on its object, the same one ProgressFill looks up.
  Image& bar = *fill.GetComponent<Image>();
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  // Starts empty, so no full bar appears before the first Update.
  bar.fillAmount = 0;
  // The hook is moved out of this function's own parameter, captured by reference, so the
  // initialiser has to run before the function returns.
  fill.AddComponent<ProgressFill>([&](ProgressFill& p) { p.progress = std::move(progress); });
}

void BuildBoostButton(GameObject& canvas, std::function<void()> boost) {
  engine::Button& button = engine::ButtonWidget(
      canvas, "BoostButton", {.anchor = {0.5f, 0}, .position = {0, 150}, .size = {520, 150}}, "BOOST",
      {.color = kAccent, .label = {.fontSize = 64, .color = kOnAccent}});
  GameObject& object = button.gameObject();
  Text& count =
      engine::Label(object, "Count", {.anchor = {1, 0.5f}, .position = {-70, 0}, .size = {120, 100}}, "",
                    {.fontSize = 44, .color = kOnAccent});
  // Silent until Pressed plays it, and not spatial, so the click does not depend on where the
  // camera is.
  object.AddComponent<engine::AudioSource>([](engine::AudioSource& source) {
    source.clip = game::SoundPresets::UiClick(7);
    source.playOnAwake = false;
    source.spatial = false;
  });
  object.AddComponent<BoostButton>([&](BoostButton& b) {
    b.boost = std::move(boost);
    b.counter = &count;
  });
}

}  // namespace

void RegisterDemoPanelComponents() {
  // The registered names differ from the class names; dumps that use them depend on these strings,
  // not on the classes.
  engine::ComponentRegistry::Register<ProgressFill>("DemoProgressFill");
  engine::ComponentRegistry::Register<BoostButton>("DemoBoostButton");
}

void BuildDemoPanel(engine::Scene& scene, DemoPanelHooks hooks) {
  GameObject& canvas = engine::CanvasObject(scene);
  BuildNamePanel(canvas, std::move(hooks.progress));
  BuildBoostButton(canvas, std::move(hooks.boost));
}

}  // namespace app
