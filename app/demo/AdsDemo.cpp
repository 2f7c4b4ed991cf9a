/*
 * Lets two buttons ask the SDK for an interstitial and a rewarded video and shows on screen what
 * came of each press. Build lays out the widgets and hands them to a DemoAdsPanel on the canvas;
 * its Start connects the buttons and its Update rewrites the clock and loading status every frame.
 * An answer comes either from the SDK's callback or straight from a refusal, and both routes end
 * in Say, which shows and traces it.
 */
#include "demo/AdsDemo.h"

#include <cstdio>
#include <string>

#include "boot/ZarvekApp.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "sdk/Zarvek.h"

namespace app {

namespace {

// Why the SDK said no: the last pacing or loading event it reported for the placement.
std::string Reason(const std::string& place) {
  const std::string event = sdk::Zarvek::lastPlacementEvent(place);
  // An empty event would leave bare brackets in the message, so the player reads "No interstitial
  // now (not ready)" instead.
  return event.empty() ? "not ready" : event;
}

class DemoAdsPanel final : public engine::Behaviour<DemoAdsPanel> {
 public:
  // Build fills these references. Each use checks Get() for null, so a missing widget costs only
  // its own output or button.
  engine::Ref<engine::Text> clock;
  engine::Ref<engine::Text> status;
  engine::Ref<engine::Text> result;
  engine::Ref<engine::Button> interstitialButton;
  engine::Ref<engine::Button> rewardedButton;

  void Describe(engine::Fields& f) override {
    f("clock", clock)("status", status)("result", result);
    f("interstitialButton", interstitialButton)("rewardedButton", rewardedButton);
  }

  void Start() override {
    if (engine::Button* button = interstitialButton.Get())
      button->onClick.AddListener(*this, [this] { Interstitial(); });
    if (engine::Button* button = rewardedButton.Get())
      button->onClick.AddListener(*this, [this] { Rewarded(); });
  }

  void Update() override {
    // One decimal is kept, so 75.26 reads "75.3 s"; snprintf cuts the text at the buffer's size
    // rather than writing past it.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", engine::Time::time());
    if (engine::Text* text = clock.Get()) text->text = std::string("Game time ") + seconds;
    const sdk::Zarvek::AdsStatus ads = sdk::Zarvek::adsStatus();
    // The two load states are added only once the SDK reports ready; until then the status is this
    // single line.
    std::string line = ads.ready ? "Advertising ready" : "Advertising starting…";
    if (ads.ready) {
      line += std::string("\nInterstitial ") + (ads.interstitialLoaded ? "loaded" : "loading");
      line += std::string("\nRewarded video ") + (ads.rewardedLoaded ? "loaded" : "loading");
    }
    if (engine::Text* text = status.Get()) text->text = line;
  }

 private:
  // The kind goes only to the trace, where it tells the two buttons' results apart; the label
  // keeps just the latest answer.
  void Say(const std::string& kind, const std::string& what) {
    if (engine::Text* text = result.Get()) text->text = what;
    engine::trace::Write("demo_ad", {{"kind", kind}, {"result", what}});
  }
  void Interstitial() {
    const char* place = boot::ZarvekApp::AD_INTERSTITIAL_LEVEL_COMPLETED;
    // A true return leaves the report to the callback when the advertisement closes. On false the
    // reason is read right after the refusal, while it is still the placement's last event.
    if (sdk::Zarvek::showInterstitial(place, *this, [this] { Say("interstitial", "Interstitial closed"); }))
      return;
    Say("interstitial", "No interstitial now (" + Reason(place) + ")");
  }
  void Rewarded() {
    const char* place = boot::ZarvekApp::AD_VIDEO_RETRY;
    // Availability is asked first so that a refusal can be reported with its reason and nothing is
    // shown. Once the video runs, the callback's flag decides between a reward and an early close.
    if (!sdk::Zarvek::isRewardedAvailable(place)) {
      Say("rewarded", "No rewarded video now (" + Reason(place) + ")");
      return;
    }
    sdk::Zarvek::showRewarded(place, *this, [this](bool rewarded) {
      Say("rewarded", rewarded ? "Reward earned" : "Closed early: no reward");
    });
  }
};

void Build(engine::Scene& scene) {
  engine::GameObject& camera = scene.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>();
  engine::GameObject& canvas = engine::CanvasObject(scene);
  engine::Panel(canvas, "Backdrop", engine::Place::Fill(), {0.09f, 0.1f, 0.3f, 1});
  engine::GameObject& list = engine::Column(canvas, "List", engine::Place::Fill(), 40, {.top = 200});
  engine::Label(list, "Title", {.size = {1000, 110}}, "Test advertisements", {.fontSize = 80});
  engine::Text& clock =
      engine::Label(list, "Clock", {.size = {1000, 70}}, "", {.fontSize = 48, .color = {1, 0.78f, 0.22f, 1}});
  engine::Text& status = engine::Label(list, "Status", {.size = {1000, 200}}, "",
                                       {.fontSize = 44, .color = {0.82f, 0.84f, 1, 1}});
  const engine::ButtonStyle action{.color = {0.2f, 0.76f, 0.34f, 1},
                                   .label = {.fontSize = 56, .color = {1, 1, 1, 1}}};
  engine::Button& interstitial =
      engine::ButtonWidget(list, "Interstitial", {.size = {760, 160}}, "Interstitial", action);
  engine::Button& rewarded =
      engine::ButtonWidget(list, "Rewarded", {.size = {760, 160}}, "Rewarded video", action);
  // Stays empty until the first answer, since only Say writes to it.
  engine::Text& result = engine::Label(list, "Result", {.size = {1000, 140}}, "", {.fontSize = 44});
  engine::Label(list, "Hint", {.size = {980, 160}},
                "The interstitial follows the game's pacing: none in the first minute after start-up.",
                {.fontSize = 36, .color = {1, 1, 1, 0.55f}});
  // The widgets all exist by now, so the panel gets its five references together. The buttons must
  // be among them before Start, the one place where their listeners are added.
  canvas.AddComponent<DemoAdsPanel>([&](DemoAdsPanel& panel) {
    panel.clock = &clock;
    panel.status = &status;
    panel.result = &result;
    panel.interstitialButton = &interstitial;
    panel.rewardedButton = &rewarded;
  });
}

}  // namespace

void RegisterAdsDemo(engine::SceneManager& scenes) {
  engine::ComponentRegistry::Register<DemoAdsPanel>("DemoAdsPanel");
  // Build is passed as a function and not called here, so registering creates no objects.
  scenes.Register("AdsDemo", Build);
}

}  // namespace app
