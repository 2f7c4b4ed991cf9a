// A collectable's touch, and the finish confetti's three pairs.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "TrackFixture.h"
#include "core/Heard.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "track/Collectable.h"
#include "track/FinishConfetti.h"

namespace game::testing {
namespace {

// A touch is announced with what touched the pickup and its bonus; the pickup waits for a racer
// to take it (the racer's suite has the taking), so something that is no racer leaves it in place.
TEST_F(TrackFixture, ACollectablesTouchIsAnnouncedAndLeavesItInPlace) {
  engine::GameObject& pickup = Place("Pickups/Collectable");
  pickup.transform().SetPosition({0, 0, 20});
  engine::GameObject& part = MakeBody("RagdollPart", {0, 0, 0});
  std::vector<std::pair<const engine::GameObject*, float>> touches;
  RaceEvents::Listen<PickupTouched>(MakeEar(), [&](const PickupTouched& touch) {
    EXPECT_EQ(&touch.pickup, &pickup);
    touches.emplace_back(&touch.toucher, touch.speedBonus);
  });
  engine::Ref<engine::GameObject> kept(pickup);
  Frames(1);
  part.transform().SetPosition({0, 0.5f, 20});
  Frames(3);
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].first, &part);
  EXPECT_EQ(touches[0].second, pickup.GetComponent<Collectable>()->speedBonus);
  EXPECT_TRUE(kept);
}

// --- The confetti: six bursts in three pairs, plus one extra that must stay off.

struct ConfettiCase {
  const char* name;
  float timeScale;
};

void PrintTo(const ConfettiCase& c, std::ostream* out) { *out << c.name; }

class ConfettiTest : public TrackFixture, public ::testing::WithParamInterface<ConfettiCase> {
 protected:
  std::vector<bool> Lit(const FinishConfetti& confetti) {
    std::vector<bool> lit;
    for (const auto& item : confetti.particle_objects) lit.push_back(item->activeSelf());
    return lit;
  }
};

TEST_P(ConfettiTest, SwitchesEverythingOffThenFiresThePairsOnRealTime) {
  engine::GameObject& props = Place("Props/FinishConfetti");
  auto& confetti = *props.GetComponent<FinishConfetti>();
  ASSERT_EQ(confetti.particle_objects.size(), 6u);
  // Every item on before the enabling, and a seventh that must never come on.
  engine::GameObject& extra = MakeObject("Extra", &props.transform());
  confetti.particle_objects.push_back(&extra);
  for (const auto& item : confetti.particle_objects) item->SetActive(true);
  engine::Time::SetTimeScale(GetParam().timeScale);
  props.SetActive(true);
  Frames(1);
  using V = std::vector<bool>;
  EXPECT_EQ(Lit(confetti), V(7, false)) << "all off at the enabling";
  struct Step {
    double at;  // real seconds after the enabling
    V lit;
  };
  int done = 1;
  for (const Step& step :
       {Step{0.12, V(7, false)}, Step{0.18, {1, 1, 0, 0, 0, 0, 0}}, Step{0.27, {1, 1, 0, 0, 0, 0, 0}},
        Step{0.33, {1, 1, 1, 1, 0, 0, 0}}, Step{0.42, {1, 1, 1, 1, 0, 0, 0}},
        Step{0.48, {1, 1, 1, 1, 1, 1, 0}}, Step{2.0, {1, 1, 1, 1, 1, 1, 0}}}) {
    const int frame = int(step.at * 60 + 0.5);
    Frames(frame - done);
    done = frame;
    EXPECT_EQ(Lit(confetti), step.lit) << "at " << step.at << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ConfettiTest,
                         ::testing::Values(ConfettiCase{"Playing", 1}, ConfettiCase{"TimeStopped", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

using ConfettiBurstTest = TrackFixture;

TEST_F(ConfettiBurstTest, EachBurstStartsWhenItsPairIsSwitchedOn) {
  engine::GameObject& props = Place("Props/FinishConfetti");
  props.SetActive(true);
  Frames(40);
  for (const auto& item : props.GetComponent<FinishConfetti>()->particle_objects)
    EXPECT_GT(item->GetComponent<engine::ParticleSystem>()->particleCount(), 0) << item->name;
}

}  // namespace
}  // namespace game::testing
