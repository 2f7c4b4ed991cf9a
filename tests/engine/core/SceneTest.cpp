/*
 * Drives scene changes through a fixture that steps whole frames and checks what each change
 * destroys, keeps and reports. A test registers a builder under a name, asks for that name with
 * Load, then runs a frame, because the switch is due at the frame's end. References taken before
 * the switch show afterwards which objects are gone and which came along. The last two tests stay
 * in one scene and check lookups by tag and by component.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "support/EngineFixture.h"

namespace engine::testing {
namespace {

struct Marker : Behaviour<Marker> {
  // Starts at 0, so exactly 1 means woken once; a second Awake after a scene change would show as
  // 2.
  int awakes = 0;
  void Awake() override { ++awakes; }
};

class Scenes : public EngineFixture {};

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndNotifies) {
  trace::StartCapture();
  std::vector<std::string> loaded;
  engine.scenes().AddLoadedListener([&](Scene& s) {
    loaded.push_back(s.name());
    EXPECT_EQ(s.FindObjectOfType<Marker>()->awakes, 1) << "the notification comes after the Awakes";
  });
  engine.scenes().Register("Main", [](Scene& s) { s.CreateObject("m").AddComponent<Marker>(); });
  GameObject& old = scene().CreateObject("old");
  // The plain reference dangles once the scene is replaced, so the check after the frame has to go
  // through a Ref, which then tests false.
  Ref<GameObject> oldRef(old);
  engine.scenes().Load("Main");
  EXPECT_TRUE(oldRef) << "nothing changes before the end of the frame";
  Frames(1);
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(scene().name(), "Main");
  EXPECT_EQ(loaded, std::vector<std::string>{"Main"});
  auto events = trace::CapturedEvents("scene_loaded");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["scene"], "Main");
  trace::StopCapture();
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndTheCurrentSceneGoesOn) {
  Ref<GameObject> keep(scene().CreateObject("keep"));
  BeginLogCapture();
  // The capture spans both the request and the frame, so the test does not depend on which of the
  // two writes the error.
  engine.scenes().Load("Nowhere");
  Frames(1);
  const std::string logged = EndLogCapture();
  EXPECT_NE(logged.find("error: SceneManager: no scene named \"Nowhere\""), std::string::npos) << logged;
  EXPECT_TRUE(keep);
  EXPECT_EQ(scene().name(), "Test");
}

TEST_F(Scenes, SurvivorsKeepStateAndAreNotWokenAgain) {
  engine.scenes().Register("Main", [](Scene&) {});
  GameObject& roster = scene().CreateObject("Roster");
  GameObject& child = scene().CreateObject("Child", &roster.transform());
  auto& marker = roster.AddComponent<Marker>();
  roster.DontDestroyOnLoad();
  // Only the parent is marked to survive; the child has to come along because it hangs below it.
  Ref<GameObject> childRef(child);
  engine.scenes().Load("Main");
  Frames(1);
  // A second load of the same name is still a full switch. If survivors were woken by each one,
  // awakes would end at 3 instead of 1.
  engine.scenes().Load("Main");
  Frames(1);
  ASSERT_TRUE(childRef);
  EXPECT_EQ(marker.awakes, 1);
  EXPECT_EQ(roster.scene(), &scene());
  EXPECT_EQ(scene().Find("Child"), &child);
}

TEST_F(Scenes, OnDestroyDuringAnUnloadStillHasASceneToTalkTo) {
  // Leaving debris behind when destroyed, as an exploding racer does.
  struct Debris : Behaviour<Debris> {
    std::shared_ptr<int> made;  // shared: the last ones go when the engine shuts down, after the test
    void OnDestroy() override {
      ++*made;
      // The new Debris shares the counter, so its own OnDestroy can count as well. The racer makes
      // it 1 and the first debris makes it 2, which is where the chain must end.
      CreateObject("debris").AddComponent<Debris>([this](Debris& d) { d.made = made; });
      StartRoutine(Linger());
    }
    Routine Linger() { co_await NextFrame(); }
  };
  auto made = std::make_shared<int>(0);
  engine.scenes().Register("Next", [](Scene&) {});
  scene().CreateObject("racer").AddComponent<Debris>([&](Debris& d) { d.made = made; });
  engine.scenes().Load("Next");
  Frames(1);
  EXPECT_EQ(scene().name(), "Next");
  EXPECT_EQ(scene().Find("debris"), nullptr) << "what the old scene made while unloading stays behind";
  EXPECT_EQ(*made, 2) << "the first debris goes with its scene; the next one never wakes";
  // Every OnDestroy started a Linger that waits for another frame; none of them may stay scheduled
  // for a component that is gone.
  EXPECT_EQ(engine.routines().Count(), 0u);
  // The engine shuts down at the end of the test the same way.
  scene().CreateObject("racer").AddComponent<Debris>([&](Debris& d) { d.made = made; });
}

TEST_F(Scenes, LoadListenersBoundToAComponentGoWithIt) {
  engine.scenes().Register("Next", [](Scene&) {});
  int heard = 0;
  auto& marker = scene().CreateObject("listener").AddComponent<Marker>();
  marker.gameObject().DontDestroyOnLoad();
  // The listener holds a reference to the marker, so calling it after the component is destroyed
  // would read a dead object. Adding awakes rather than 1 also shows that the survivor was not
  // woken again.
  marker.ListenSceneLoaded([&heard, &marker](Scene&) { heard += marker.awakes; });
  engine.scenes().Load("Next");
  Frames(1);
  EXPECT_EQ(heard, 1);
  Destroy(marker.gameObject());
  Frames(1);
  engine.scenes().Load("Next");
  Frames(1);
  EXPECT_EQ(heard, 1);
}

TEST_F(Scenes, TagLookupFindsTheFirstActiveObject) {
  // Made first and given the same tag, so a lookup that ignored the active state would return this
  // one.
  GameObject& hidden = scene().CreateObject("hidden");
  hidden.tag = "Finish";
  hidden.SetActive(false);
  GameObject& first = scene().CreateObject("first");
  first.tag = "Finish";
  scene().CreateObject("second").tag = "Finish";
  EXPECT_EQ(FindWithTag("Finish"), &first);
  EXPECT_EQ(FindWithTag("Wall"), nullptr);
}

TEST_F(Scenes, GetComponentInChildrenSkipsInactiveUnlessAsked) {
  GameObject& root = scene().CreateObject("root");
  GameObject& off = scene().CreateObject("off", &root.transform());
  off.AddComponent<Marker>();
  off.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Marker>(true), nullptr);
  GameObject& on = scene().CreateObject("on", &root.transform());
  auto& visible = on.AddComponent<Marker>();
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &visible);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
}

}  // namespace
}  // namespace engine::testing
