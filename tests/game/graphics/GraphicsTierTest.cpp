// The run's graphics tier as the game drives it: the choice from --graphics or the setting, and auto
// stepping down on a race's slow frames (from a fake frame clock), traced, never in the countdown.
#include <optional>

#include "GameFixture.h"
#include "core/RaceEvents.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Options.h"
#include "engine/render/FrameCost.h"
#include "engine/render/GraphicsTier.h"
#include "graphics/GraphicsContent.h"
#include "graphics/GraphicsQuality.h"
#include "graphics/GraphicsSettings.h"
#include "graphics/GraphicsTierWatch.h"

namespace game::testing {
namespace {

using engine::GraphicsTier;
using engine::GraphicsTiers;

// Every frame took `ms` to draw; nothing while `ms` is unset, as on the virtual clock.
struct FakeFrameCosts final : engine::FrameCostSource {
  std::optional<double> ms;
  std::optional<double> TakeFrameMs() override { return ms; }
};

class GraphicsTierTest : public GameFixture {
 protected:
  GraphicsTierTest() : GameFixture(RegisterGraphicsContent) {
    GraphicsQuality::Reset();
    GraphicsQuality::SetFrameCostSource(&costs);
    engine.scenes().Register("Main", [](engine::Scene& scene) {
      scene.CreateObject("Graphics").AddComponent<GraphicsTierWatch>();
      scene.CreateObject("Player");
    });
  }
  ~GraphicsTierTest() override {
    GraphicsQuality::SetFrameCostSource(nullptr);
    GraphicsQuality::Reset();
    engine::Options::Clear();
  }
  void PlayerFinishes() {
    RaceEvents::Announce(RacerFinished{*engine.scene().Find("Player"), nullptr, false, 0.0f});
  }

  FakeFrameCosts costs;
};

TEST_F(GraphicsTierTest, AutoStepsDownOnARacesSlowFramesOnlyAndTracesEachStep) {
  LoadNow("Main");
  costs.ms = 30.0;
  RunSeconds(6);  // the menu and the countdown: slow, but not a race
  EXPECT_EQ(GraphicsTiers::Current(), GraphicsTier::High);
  RaceEvents::Announce(RaceStarting{});
  RunSeconds(3.5f);
  EXPECT_EQ(GraphicsTiers::Current(), GraphicsTier::Medium);
  RunSeconds(3.5f);
  EXPECT_EQ(GraphicsTiers::Current(), GraphicsTier::Low);
  const auto steps = engine::trace::CapturedEvents("graphics_tier");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0]["tier"], "medium");
  EXPECT_EQ(steps[0]["p90_ms"], 30.0);
  EXPECT_EQ(steps[1]["tier"], "low");

  // After the finish it waits; a quick race at low steps up between races, not during one.
  PlayerFinishes();
  costs.ms = 4.0;
  RaceEvents::Announce(RaceStarting{});
  RunSeconds(20);
  EXPECT_EQ(GraphicsTiers::Current(), GraphicsTier::Low);
  PlayerFinishes();
  EXPECT_EQ(GraphicsTiers::Current(), GraphicsTier::Medium);
  EXPECT_EQ(Count("graphics_tier"), 3u);
}

TEST_F(GraphicsTierTest, WithoutFrameCostsAutoKeepsHigh) {
  GraphicsQuality::SetFrameCostSource(nullptr);  // the window's, which headless runs never feed
  LoadNow("Main");
  RaceEvents::Announce(RaceStarting{});
  RunSeconds(10);
  EXPECT_EQ(GraphicsTiers::Current(), GraphicsTier::High);
  EXPECT_EQ(Count("graphics_tier"), 0u);
}

TEST_F(GraphicsTierTest, TheChoiceComesFromTheOptionThenTheSettingAndAFixedTierStays) {
  struct Case {
    const char* option;  // nullptr: none
    int stored;          // -1: nothing stored
    GraphicsChoice choice;
  };
  for (const Case& c : {Case{nullptr, -1, GraphicsChoice::Auto}, Case{nullptr, 2, GraphicsChoice::Medium},
                        Case{"low", 3, GraphicsChoice::Low}, Case{"auto", 1, GraphicsChoice::Auto},
                        Case{"fast", 1, GraphicsChoice::Low}}) {
    engine::Options::Clear();
    if (c.option) engine::Options::Set("graphics", c.option);
    if (c.stored >= 0)
      engine::Settings::SetInt(GraphicsSettings::kKey, c.stored);
    else
      engine::Settings::DeleteKey(GraphicsSettings::kKey);
    EXPECT_EQ(GraphicsSettings::Current(), c.choice)
        << (c.option ? c.option : "no option") << " " << c.stored;
    EXPECT_EQ(GraphicsSettings::CheckOption(), !c.option || GraphicsSettings::Parse(c.option).has_value());
  }

  engine::Options::Clear();
  engine::Options::Set("graphics", "low");
  LoadNow("Main");
  EXPECT_EQ(GraphicsTiers::Current(), GraphicsTier::Low);
  costs.ms = 2.0;
  RaceEvents::Announce(RaceStarting{});
  RunSeconds(20);
  PlayerFinishes();
  EXPECT_EQ(GraphicsTiers::Current(), GraphicsTier::Low) << "a fixed tier never steps";
  // The player's pick in the panel wins over the command line from then on.
  GraphicsSettings::Store(GraphicsChoice::High);
  GraphicsQuality::Apply();
  EXPECT_EQ(GraphicsSettings::Current(), GraphicsChoice::High);
  EXPECT_EQ(GraphicsTiers::Current(), GraphicsTier::High);
}

}  // namespace
}  // namespace game::testing
