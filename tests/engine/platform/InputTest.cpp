/*
 * Pushes pointer and key events through the static Input calls and checks what the queries answer
 * after each engine frame. A pushed event waits in a queue until the next frame takes it, so the
 * tests push, run one frame and then read. Down and up answers last for that one frame, while the
 * held answer follows the state left after the frame's last event. Most tests share a fixture that
 * owns an engine; one starts without an engine to see what happens to early pushes.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Options.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // Puts back what the dev key test changes, since options outlive a single test. The engine is a
  // member, so it is still alive here.
  void TearDown() override {
    Input::SetDevBuild(false);
    Options::Clear();
  }
  Engine engine;
};

struct PointerSnapshot {
  bool down, held, up;
  bool operator==(const PointerSnapshot&) const = default;
};

// Reads the three answers in the order of the struct's fields, so one comparison covers them all
// and a failure cannot hide behind another.
PointerSnapshot Pointer() {
  return {Input::GetMouseButtonDown(), Input::GetMouseButton(), Input::GetMouseButtonUp()};
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreBothSeen) {
  Input::PushPointerDown({10, 20});
  Input::PushPointerUp({12, 24});
  EXPECT_EQ(Pointer(), (PointerSnapshot{false, false, false})) << "events wait for the next frame";
  engine.RunFrames(1);
  // Both edges show, but held is false because the release came last in the frame.
  EXPECT_EQ(Pointer(), (PointerSnapshot{true, false, true}));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(12, 24));
  engine.RunFrames(1);
  EXPECT_EQ(Pointer(), (PointerSnapshot{false, false, false}));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, HeldPointerDragsUntilReleased) {
  Input::PushPointerDown({100, 200});
  engine.RunFrames(1);
  EXPECT_EQ(Pointer(), (PointerSnapshot{true, true, false}));
  // The first movement is measured from (0, 0), so the delta equals the position.
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(100, 200));

  Input::PushPointerMove({110, 190});
  Input::PushPointerMove({130, 170});
  engine.RunFrames(1);
  EXPECT_EQ(Pointer(), (PointerSnapshot{false, true, false}));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(130, 170));
  // Two moves in one frame add up to one delta from the last frame's position: (130, 170) - (100,
  // 200) = (30, -30).
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(30, -30));

  engine.RunFrames(1);
  EXPECT_EQ(Pointer(), (PointerSnapshot{false, true, false}));
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(0, 0));

  Input::PushPointerUp({130, 170});
  engine.RunFrames(1);
  EXPECT_EQ(Pointer(), (PointerSnapshot{false, false, true}));
}

TEST_F(InputTest, KeysTrackDownHeldUpAndIgnoreRepeats) {
  Input::PushKeyDown(Key::Space);
  Input::PushKeyDown(Key::Left);
  Input::PushKeyUp(Key::Left);
  engine.RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space) && Input::GetKey(Key::Space));
  EXPECT_TRUE(Input::GetKeyDown(Key::Left) && Input::GetKeyUp(Key::Left) && !Input::GetKey(Key::Left));
  EXPECT_FALSE(Input::GetKey(Key::Right));

  Input::PushKeyDown(Key::Space);  // a repeat while held
  engine.RunFrames(1);
  // The key was already held, so the repeat makes no second press.
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));

  Input::PushKeyUp(Key::Space);
  engine.RunFrames(1);
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(InputTest, DevKeysNeedTheDevFlag) {
  Input::PushKeyDown(Key::X);
  engine.RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::X));
  EXPECT_FALSE(Input::GetDevKeyDown(Key::X));

  Options::Set("dev", "1");
  // No frame runs between the press and this call. The flag is looked at when the question is
  // asked, so the same press that was hidden above now shows.
  ASSERT_TRUE(Input::InitFromOptions());
  EXPECT_TRUE(Input::devBuild());
  EXPECT_TRUE(Input::GetDevKeyDown(Key::X));
  engine.RunFrames(1);
  EXPECT_FALSE(Input::GetDevKeyDown(Key::X)) << "only in the frame of the press";
}

// When Reset is called, W is held and a pointer press is still queued, which covers both kinds of
// state. The frame run afterwards shows that the queued press is gone and not just late.
TEST_F(InputTest, ResetDropsQueuedEventsAndState) {
  Input::PushKeyDown(Key::W);
  engine.RunFrames(1);
  Input::PushPointerDown({1, 1});
  Input::Reset();
  engine.RunFrames(1);
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_EQ(Pointer(), (PointerSnapshot{false, false, false}));
}

// The push comes before any engine exists, and the engine made afterwards must not receive it.
TEST(InputWithoutEngineTest, ReadsIdleAndDropsPushes) {
  Input::PushPointerDown({1, 1});
  EXPECT_FALSE(Input::GetMouseButton());
  Engine engine;
  engine.RunFrames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown());
}

TEST(InputKeyNamesTest, NamesRoundTripCaseInsensitively) {
  // Key::Count is one past the last key, so a key added before it is covered too and fails here
  // unless its name leads back to it.
  for (int i = 0; i < int(Key::Count); ++i) EXPECT_EQ(Input::KeyFromName(Input::KeyName(Key(i))), Key(i));
  EXPECT_EQ(Input::KeyFromName("space"), Key::Space);
  EXPECT_EQ(Input::KeyFromName("x"), Key::X);
  EXPECT_EQ(Input::KeyFromName("Enter"), Key::Return) << "the name printed on most keyboards";
  EXPECT_EQ(Input::KeyFromName("ENTER"), Key::Return);
  EXPECT_EQ(Input::KeyFromName("Q"), std::nullopt);
  EXPECT_EQ(Input::KeyFromName(""), std::nullopt);
}

}  // namespace
}  // namespace engine
