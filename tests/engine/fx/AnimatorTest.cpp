/*
 * Checks an animator's named parameters and pose hooks, and a component that leans and shakes its
 * transform according to those parameters. Values go in through SetFloat, from the test or from a
 * component's Update, and hooks run later in the same frame with the values just set. ApplyPose
 * runs the hooks directly, without a frame. The lean tests step many frames to let the pose settle
 * and then read the hull's transform.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/fx/Animator.h"
#include "engine/fx/LeanPose.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

using testing::EngineFixture;

// Sets a parameter in Update, as game components do.
class Driver final : public Behaviour<Driver> {
 public:
  // Counts up by one each frame, so a hook's reading tells which frame's Update it follows. In the
  // second frame 2 is current and 1 would be a frame late.
  float value = 0;
  void Update() override {
    value += 1;
    GetComponent<Animator>()->SetFloat("Speeding", value);
  }
};

class AnimatorTest : public EngineFixture {};

TEST_F(AnimatorTest, ParametersAreSetByNameAndReadAsZeroUntilSet) {
  Animator& animator = scene().CreateObject("Rider").AddComponent<Animator>();
  // Reading comes before HasParameter on purpose: asking for an unset name must give zero without
  // creating it.
  EXPECT_EQ(animator.GetFloat("Leaning"), 0.0f);
  EXPECT_FALSE(animator.HasParameter("Leaning"));
  animator.SetFloat("Leaning", -0.5f);
  animator.SetFloat("Speeding", 1.0f);
  animator.SetFloat("Leaning", 0.25f);
  EXPECT_EQ(animator.GetFloat("Leaning"), 0.25f);
  EXPECT_EQ(animator.GetFloat("Speeding"), 1.0f);
  EXPECT_EQ(animator.parameters().size(), 2u);
  EXPECT_FALSE(animator.HasParameter("leaning")) << "names are case-sensitive";
}

TEST_F(AnimatorTest, PoseHooksRunAfterUpdateWithThisFramesValuesAndScaledTime) {
  GameObject& object = scene().CreateObject("Rider");
  Animator& animator = object.AddComponent<Animator>([](Animator& a) { a.speed = 2; });
  object.AddComponent<Driver>();
  std::vector<std::pair<float, float>> seen;  // parameter, time given
  std::vector<int> order;
  animator.AddPoseHook([&](Animator& a, float dt) {
    seen.emplace_back(a.GetFloat("Speeding"), dt);
    order.push_back(1);
  });
  const int second = animator.AddPoseHook([&](Animator&, float) { order.push_back(2); });
  engine.RunFrames(2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].first, 2.0f) << "the hook sees the value set in this frame's Update";
  // A frame lasts 1/60 s, and a speed of 2 doubles the time handed to the hook to 2/60, about
  // 0.033.
  EXPECT_NEAR(seen[1].second, 2.0f / 60.0f, 1e-6f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));

  animator.RemovePoseHook(second);
  engine.RunFrames(1);
  EXPECT_EQ(order.back(), 1);
  // Two frames with two hooks give four entries; the third frame adds one from the hook that is
  // left.
  EXPECT_EQ(order.size(), 5u);
}

TEST_F(AnimatorTest, AHookCannotChangeTheHookListWhileHooksRun) {
  Animator& animator = scene().CreateObject("Rider").AddComponent<Animator>();
  // Holds -1 until the hook runs, so the 0 expected below must have come from the refused call. It
  // is reset later to show that a removed hook stays silent.
  int added = -1;
  const int self =
      animator.AddPoseHook([&](Animator& a, float) { added = a.AddPoseHook([](Animator&, float) {}); });
  animator.ApplyPose(0.1f);
  EXPECT_EQ(added, 0) << "refused";
  animator.RemovePoseHook(self);
  added = -1;
  animator.ApplyPose(0.1f);
  EXPECT_EQ(added, -1);
}

class LeanPoseTest : public EngineFixture {
 protected:
  // The animator sits on the parent and the pose on the child, so the pose has to find its
  // animator further up. The hull gets its place before LeanPose is added, and its height of 0.5
  // keeps a rest pose apart from a reset to the origin.
  void SetUp() override {
    GameObject& rocket = scene().CreateObject("Rocket");
    animator = &rocket.AddComponent<Animator>();
    GameObject& hull = scene().CreateObject("Hull", &rocket.transform());
    hull.transform().SetLocalPosition({0, 0.5f, 0});
    pose = &hull.AddComponent<LeanPose>();
  }
  Transform& hull() { return pose->transform(); }
  Animator* animator = nullptr;
  LeanPose* pose = nullptr;
};

TEST_F(LeanPoseTest, LeaningRollsTowardsTheSideAndBackToRest) {
  animator->SetFloat("Leaning", 1.0f);
  // Two seconds of frames, enough for the lean to ease to within 0.01 of its target.
  engine.RunFrames(120);
  EXPECT_NEAR(pose->currentLean(), pose->maxLeanAngle, 0.01f);
  // The y of a unit right vector is the sine of its tilt, so below -0.3 means tilted by more than
  // about 17 degrees.
  EXPECT_LT(hull().right().y, -0.3f) << "a lean to the right dips the right side";
  EXPECT_NEAR(hull().localPosition().y, 0.5f, 1e-5f) << "no shake while not speeding";

  animator->SetFloat("Leaning", -3.0f);  // out of range: a full lean, no more
  engine.RunFrames(120);
  EXPECT_NEAR(pose->currentLean(), -pose->maxLeanAngle, 0.01f);
  EXPECT_GT(hull().right().y, 0.3f);

  animator->SetFloat("Leaning", 0.0f);
  engine.RunFrames(120);
  EXPECT_NEAR(hull().right().y, 0.0f, 1e-3f);
}

TEST_F(LeanPoseTest, SpeedingShakesAroundTheRestPose) {
  animator->SetFloat("Speeding", 1.0f);
  float furthest = 0;
  glm::vec3 sum(0);
  for (int i = 0; i < 120; ++i) {
    engine.RunFrames(1);
    const glm::vec3 offset = hull().localPosition() - glm::vec3(0, 0.5f, 0);
    furthest = std::max(furthest, glm::length(offset));
    // Offsets in all directions cancel out in the sum, while a steady drift would leave an average
    // about as large as the offsets themselves.
    sum += offset;
  }
  EXPECT_GT(furthest, pose->shakeDistance * 0.3f);
  EXPECT_LE(furthest, pose->shakeDistance * 1.5f);
  EXPECT_LT(glm::length(sum / 120.0f), pose->shakeDistance * 0.3f) << "jitter, not drift";

  animator->SetFloat("Speeding", 0.0f);
  // One frame must be enough: the shake stops at once and does not ease out as the lean does.
  engine.RunFrames(1);
  EXPECT_NEAR(glm::length(hull().localPosition() - glm::vec3(0, 0.5f, 0)), 0.0f, 1e-6f);
}

TEST_F(LeanPoseTest, DisabledPoseStopsAndACopyPosesFromItsOwnAnimator) {
  GameObject& copy = Instantiate(animator->gameObject());
  Animator* copyAnimator = copy.GetComponent<Animator>();
  LeanPose* copyPose = copy.transform().GetChild(0)->gameObject().GetComponent<LeanPose>();
  ASSERT_TRUE(copyAnimator && copyPose);

  copyAnimator->SetFloat("Leaning", 1.0f);
  engine.RunFrames(60);
  EXPECT_GT(copyPose->currentLean(), 20.0f);
  EXPECT_EQ(pose->currentLean(), 0.0f) << "the original's animator was left alone";

  copyPose->SetEnabled(false);
  // Taken while the lean is well away from zero, and the parameter is then reversed, so any posing
  // by the disabled component would change it.
  const float frozen = copyPose->currentLean();
  copyAnimator->SetFloat("Leaning", -1.0f);
  engine.RunFrames(30);
  EXPECT_EQ(copyPose->currentLean(), frozen);
  Destroy(copy);
  engine.RunFrames(1);  // a destroyed animator under a live pose must not be touched
}

}  // namespace
}  // namespace engine
