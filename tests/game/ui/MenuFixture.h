// A stage with the shipped race interface (UI/RaceInterface: the menus, tables, indicators, the
// retry offer and the rate-us popup) on the test straight, and a stand-in for the advertising that
// a test tells what is available and whose rewarded callbacks it delivers when it likes.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameSettingsConfig.h"
#include "core/Player.h"
#include "engine/core/Content.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/StageFixture.h"
#include "racer/BodyMover.h"
#include "racer/FloatingJoystick.h"
#include "racer/PlayerControls.h"
#include "sdk/SdkPorts.h"
#include "sdk/Zarvek.h"
#include "ui/InterfaceContent.h"
#include "ui/UIController.h"
#include "ui/UiCalls.h"

namespace game::testing {

/// What the interface asked the advertising for, and the rewarded callbacks not yet answered.
struct FakeAds {
  bool rewardedAvailable = false;
  std::vector<std::string> interstitials;
  std::vector<std::string> rewardedShown;
  std::vector<std::function<void(bool)>> pendingRewards;
};

class MenuFixture : public StageFixture {
 protected:
  MenuFixture() : StageFixture(RegisterInterfaceContent) {
    engine::Screen::SetSize(540, 960);
    configure = [](LevelGenerator& g) { g.forcedLevel = engine::TemplateRef("Levels/Test/Straight"); };
    extend = [](engine::Scene& scene) {
      engine::content::ReadObjects(engine::Json::parse(R"({"objects": [{"template": "UI/RaceInterface"}]})"),
                                   scene, "race interface");
      scene.FindObjectOfType<LevelGenerator>()->joystick = scene.FindObjectOfType<FloatingJoystick>();
    };
    UseInterfaceAds({.showInterstitial =
                         [this](const std::string& placement) {
                           ads.interstitials.push_back(placement);
                           return true;
                         },
                     .isRewardedAvailable = [this](const std::string&) { return ads.rewardedAvailable; },
                     .showRewarded =
                         [this](const std::string& placement, std::function<void(bool)> onClosed) {
                           ads.rewardedShown.push_back(placement);
                           ads.pendingRewards.push_back(std::move(onClosed));
                         }});
  }
  ~MenuFixture() override { UseInterfaceAds({}); }

  UIController& ui() { return *UIController::uiController(); }
  /// An object of the interface by its path of names below the interface's root, or below one of
  /// the safe-area containers that hold the screens' contents.
  engine::GameObject& Find(const std::string& path) {
    for (const char* container : {"", "Hud/", "Results/"})
      if (engine::Transform* at = FindBelowRoot(container + path)) return at->gameObject();
    throw std::runtime_error("no interface object " + path);
  }
  engine::Transform* FindBelowRoot(const std::string& path) {
    engine::Transform* at = &ui().transform();
    for (size_t from = 0; at && from <= path.size();) {
      const size_t slash = path.find('/', from);
      at = at->Find(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
      if (slash == std::string::npos) break;
      from = slash + 1;
    }
    return at;
  }
  engine::Button& ButtonOf(const std::string& path) { return *Find(path).GetComponent<engine::Button>(); }
  std::string TextOf(const std::string& path) { return Find(path).GetComponent<engine::Text>()->text; }
  bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }

  engine::GameObject& PlayerRacer() { return *generator().playerObject.Get(); }
  std::vector<engine::GameObject*> Bots() {
    std::vector<engine::GameObject*> bots;
    for (const auto& ref : controller().unfinishedList)
      if (ref && ref->GetComponent<PlayerControls>()->isBot) bots.push_back(ref.Get());
    for (const auto& ref : controller().finishedList)
      if (ref && ref->GetComponent<PlayerControls>()->isBot) bots.push_back(ref.Get());
    return bots;
  }
  /// Moves a racer over the finish line in the race controller's lists, behind those already in.
  void Cross(engine::GameObject& racer) {
    auto& racing = controller().unfinishedList;
    racing.erase(
        std::remove_if(racing.begin(), racing.end(), [&](const auto& ref) { return ref.Get() == &racer; }),
        racing.end());
    controller().finishedList.emplace_back(&racer);
  }
  /// Ends the stage with the player first (won) or behind every bot (lost): the player's racer
  /// finishes as when it is beaten, and the finish menu opens in the next frame.
  void EndStage(bool won) {
    if (!won)
      for (engine::GameObject* bot : Bots()) Cross(*bot);
    PlayerRacer().GetComponent<BodyMover>()->SetFinished(nullptr);
    engine.RunFrames(1);
  }

  FakeAds ads;
};

}  // namespace game::testing
