// Timed calls and tweens end with what they belong to: their owner, or for scene-owned ones the scene
// they were made in.
#include <functional>
#include <memory>
#include <string>

#include "TweenFixture.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

// Its callbacks touch its own fields, as game components' do: run after it is gone, they would
// write to freed memory.
struct Owner : Behaviour<Owner> {
  // The float cases run this from 1 down to 0, reading and writing it through a reference to the
  // component.
  float alpha = 1;
  int calls = 0;
};

// Destroying the owner ends the tweens bound to it. Loading a scene ends the scene-owned ones and
// takes the owner along, as it is not marked to survive a load.
enum class Ending { DestroyOwner, LoadScene };

// One case of the parameterized test. The count is kept in `fired`, outside the owner, because the
// owner's own `calls` cannot be read once it is gone.
struct Made {
  const char* name;
  Ending ending;
  // Makes the tween owned by the owner (or by the scene, merely touching the owner); each call counts in
  // `fired`.
  std::function<void(Owner&, std::shared_ptr<int> fired)> make;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Made& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface rather than TestWithParam because TweenFixture already brings the
// GoogleTest base class, and a second one would be ambiguous. "Next" is an empty scene, registered
// here so that a test can load it.
class TweenOwners : public TweenFixture, public ::testing::WithParamInterface<Made> {
 protected:
  TweenOwners() {
    engine.scenes().Register("Next", [](Scene&) {});
  }
};

TEST_P(TweenOwners, NothingRunsOnceTheOwnerIsGone) {
  Owner& owner = MakeObject("owner").AddComponent<Owner>();
  // Shared with the callbacks by copy, so the counter stays valid whichever of the test and the
  // tween lets go last.
  auto fired = std::make_shared<int>(0);
  GetParam().make(owner, fired);
  // Half of the 0.5 s delay: the delayed calls are still pending, while the float tweens are
  // already writing.
  Seconds(0.25);
  if (GetParam().ending == Ending::DestroyOwner)
    Destroy(owner.gameObject());
  else
    engine.scenes().Load("Next");
  Frames(1);  // the owner runs to the end of this frame
  // The baseline comes after that frame because a float tween may still write in it. For the
  // delayed calls it is 0.
  const int before = *fired;
  // Long enough to pass each 0.5 s delay and each 1 s float, so a survivor would have raised the
  // count.
  Seconds(2);
  EXPECT_EQ(*fired, before);
  // The tweens must be removed, not merely kept from calling back.
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenOwners,
    ::testing::Values(Made{"DelayedCall", Ending::DestroyOwner,
                           [](Owner& o, std::shared_ptr<int> fired) {
                             Tweens::DelayedCall(o, 0.5f, [&o, fired] { ++o.calls, ++*fired; });
                           }},
                      Made{"RealTimeDelayedCall", Ending::DestroyOwner,
                           [](Owner& o, std::shared_ptr<int> fired) {
                             Tweens::DelayedCall(o, 0.5f, [&o, fired] { ++o.calls, ++*fired; }).SetRealTime();
                           }},
                      Made{"Float", Ending::DestroyOwner,
                           [](Owner& o, std::shared_ptr<int> fired) {
                             Tweens::Float(
                                 o, [&o] { return o.alpha; }, [&o, fired](float v) { o.alpha = v, ++*fired; },
                                 0.0f, 1.0f);
                           }},
                      Made{"SceneOwnedDelayedCall", Ending::LoadScene,
                           [](Owner& o, std::shared_ptr<int> fired) {
                             Tweens::DelayedCall(SceneOwned, 0.5f, [&o, fired] { ++o.calls, ++*fired; });
                           }},
                      Made{"SceneOwnedRealTimeDelayedCall", Ending::LoadScene,
                           [](Owner& o, std::shared_ptr<int> fired) {
                             Tweens::DelayedCall(SceneOwned, 0.5f, [&o, fired] {
                               ++o.calls, ++*fired;
                             }).SetRealTime();
                           }},
                      Made{"SceneOwnedFloat", Ending::LoadScene,
                           [](Owner& o, std::shared_ptr<int> fired) {
                             // The getter reads the owner as well as the setter writing to it, so
                             // after the load neither may run, even though the tween itself
                             // belongs to the scene.
                             Tweens::Float(
                                 SceneOwned, [&o] { return o.alpha; },
                                 [&o, fired](float v) { o.alpha = v, ++*fired; }, 0.0f, 1.0f);
                           }},
                      Made{"SceneOwnedSequence", Ending::LoadScene,
                           [](Owner& o, std::shared_ptr<int> fired) {
                             // The interval places the callback at 0.5 s, the same moment as in
                             // the delayed-call cases.
                             Tweens::Sequence(SceneOwned).AppendInterval(0.5f).AppendCallback([&o, fired] {
                               ++o.calls, ++*fired;
                             });
                           }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

using TweenOwnership = TweenOwners;

// The alias gives these plain tests a suite name of their own, apart from the parameterized one.
// They have no parameter, so GetParam must not be called in them.
TEST_F(TweenOwnership, ASurvivorKeepsItsTweensAcrossALoad) {
  GameObject& hud = MakeObject("hud");
  hud.DontDestroyOnLoad();
  Owner& owner = hud.AddComponent<Owner>();
  bool called = false;
  Tweens::DelayedCall(owner, 0.5f, [&] { called = true; });
  Tweens::Float(
      owner, [&] { return owner.alpha; }, [&](float v) { owner.alpha = v; }, 0.0f, 1.0f)
      .SetEase(Ease::Linear);
  Tweens::MoveX(hud.transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
  // The sequence is scene-owned, yet its leg targets an object that survives the load, and the
  // scale is expected to reach 2. In the SceneOwnedSequence case there is no such target, and the
  // load ends it.
  Tweens::Sequence(SceneOwned)
      .Append(Tweens::Scale(hud.transform(), 2.0f, 1.0f));  // a sequence of a survivor
  Seconds(0.25);
  engine.scenes().Load("Next");
  // The load takes effect during this frame, so the call made below belongs to the new scene and
  // not to the one that is ending.
  Frames(1);
  bool laterCall = false;
  Tweens::DelayedCall(SceneOwned, 0.25f, [&] { laterCall = true; });  // made in the new scene
  // Brings the total to about 1.27 s, past the end of the one-second tweens begun before the load.
  Seconds(1);
  EXPECT_TRUE(called);
  EXPECT_TRUE(laterCall);
  EXPECT_NEAR(owner.alpha, 0.0f, kNear);
  EXPECT_NEAR(hud.transform().position().x, 2.0f, kNear);
  EXPECT_NEAR(hud.transform().localScale().x, 2.0f, kNear);
}

TEST_F(TweenOwnership, ComponentCallsGoOnWhileInactiveAndAreKilledByTheirComponent) {
  Owner& owner = MakeObject("owner").AddComponent<Owner>();
  Owner& other = MakeObject("other").AddComponent<Owner>();
  Tweens::DelayedCall(owner, 0.5f, [&] { ++owner.calls; });
  // The same delay as the call above but on the real-time clock, so that the time scale of 0 below
  // separates the two.
  Tweens::DelayedCall(owner, 0.5f, [&] { ++owner.calls; }).SetRealTime();
  Tweens::DelayedCall(other, 0.5f, [&] { ++other.calls; });
  const Tween fade = Tweens::Float(
      other, [&] { return other.alpha; }, [&](float v) { other.alpha = v; }, 0, 1);
  // Deactivating the object must not pause or kill its calls; both of the owner's are still
  // expected to arrive.
  owner.gameObject().SetActive(false);
  Time::SetTimeScale(0);
  Seconds(0.5);
  EXPECT_EQ(owner.calls, 1) << "the real-time call is due; game time stands still";
  Time::SetTimeScale(1);
  // The two are the pending delayed call and the fade. The owner's remaining call belongs to
  // another component and is left alone.
  EXPECT_EQ(Tweens::Kill(other), 2);
  EXPECT_FALSE(fade.IsActive());
  Seconds(0.5);
  // With the time scale back at 1, the game-time call gets its full 0.5 s and becomes the second.
  EXPECT_EQ(owner.calls, 2);
  EXPECT_EQ(other.calls, 0);
}

}  // namespace
}  // namespace engine::testing
