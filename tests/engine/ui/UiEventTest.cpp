// Listener lists with owners: a dead owner's listener never runs, listeners go one by one, a copied
// button keeps none of the template's listeners, and every click is traced once.
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "support/UiFixture.h"

namespace engine::testing {
namespace {

/// Counts the calls of the listener it adds for itself.
class Counter final : public Behaviour<Counter> {
 public:
  int calls = 0;
  // The component is both the owner and the captured object, so the listener stops being called
  // once the object it writes to is destroyed. Returns the id that RemoveListener takes.
  int Listen(UiEvent& event) {
    return event.AddListener(*this, [this] { ++calls; });
  }
};

class UiEventTest : public UiFixture {
 protected:
  // Puts each counter on an object of its own, so copying or destroying a button does not copy or
  // destroy the counter.
  Counter& MakeCounter(const std::string& name) {
    return engine.scene().CreateObject(name).AddComponent<Counter>();
  }
  std::vector<std::string> log;
};

TEST_F(UiEventTest, ListenerOfADestroyedOwnerIsSkippedAndDropped) {
  GameObject& object = Panel("button", {0, 0}, {300, 120});
  Button& button = object.AddComponent<Button>();
  Counter& kept = MakeCounter("kept");
  kept.Listen(button.onClick);
  GameObject& gone = engine.scene().CreateObject("gone");
  // The callback captures the fixture, not the owner, so a wrong call would leave a log entry
  // instead of touching a destroyed object.
  button.onClick.AddListener(gone, [this] { log.push_back("gone"); });
  EXPECT_EQ(button.onClick.listenerCount(), 2u);

  Destroy(gone);
  Frames(1);
  // Checked before any tap, so the count must drop without an Invoke having run.
  EXPECT_EQ(button.onClick.listenerCount(), 1u) << "a dead owner's listener no longer counts";
  Tap(CentreOf(object));
  EXPECT_EQ(kept.calls, 1);
  EXPECT_TRUE(log.empty()) << "the dead owner's listener ran";
}

TEST_F(UiEventTest, ListenersAreRemovedOneByOne) {
  UiEvent event;
  GameObject& owner = engine.scene().CreateObject("owner");
  const int first = event.AddListener(owner, [this] { log.push_back("first"); });
  const int second = event.AddListener(owner, [this] { log.push_back("second"); });
  event.AddListener(owner, [this] { log.push_back("third"); });
  // Ids are never 0 here, which lets 0 stand for no listener; removing it below returns false.
  EXPECT_NE(first, 0);
  EXPECT_NE(first, second);

  EXPECT_TRUE(event.RemoveListener(second));
  EXPECT_FALSE(event.RemoveListener(second)) << "already gone";
  EXPECT_FALSE(event.RemoveListener(0));
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
}

TEST_F(UiEventTest, ListenersChangedDuringACallTakeEffectAtOnceForRemovalsAndNextTimeForAdditions) {
  UiEvent event;
  GameObject& owner = engine.scene().CreateObject("owner");
  int second = 0, self = 0;
  // Captures the ids by reference, because self and second receive their values only after the
  // lambdas are made. Both are set before the first Invoke.
  self = event.AddListener(owner, [&] {
    log.push_back("once");
    event.RemoveListener(self);  // the running callback stays alive until it returns
  });
  event.AddListener(owner, [&] {
    log.push_back("remover");
    event.RemoveListener(second);
    event.AddListener(owner, [this] { log.push_back("added"); });
  });
  second = event.AddListener(owner, [this] { log.push_back("removed"); });
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"once", "remover"}));
  log.clear();
  // The listener added in the first call runs now. The remover adds another one in this call too,
  // which again has to wait, so "added" appears once.
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "added"}));
}

TEST_F(UiEventTest, CopiedButtonStartsWithoutTheTemplatesListeners) {
  GameObject& original = Panel("Original", {-200, 0}, {300, 120});
  Counter& owner = MakeCounter("owner");
  owner.Listen(original.AddComponent<Button>().onClick);

  GameObject& copy = Instantiate(original, &canvas->transform());
  // Moves the copy off the original: they now cover x 295 to 445 and 95 to 245, so each tap
  // reaches one button.
  copy.GetComponent<RectTransform>()->anchoredPosition = {200, 0};
  Button& copied = *copy.GetComponent<Button>();
  EXPECT_EQ(copied.onClick.listenerCount(), 0u);
  Counter& copyOwner = MakeCounter("copy owner");
  copyOwner.Listen(copied.onClick);

  Tap(CentreOf(copy));
  EXPECT_EQ(owner.calls, 0) << "a click on the copy runs only the copy's listeners";
  EXPECT_EQ(copyOwner.calls, 1);
  Tap(CentreOf(original));
  EXPECT_EQ(owner.calls, 1);
  EXPECT_EQ(copyOwner.calls, 1);
}

TEST_F(UiEventTest, EveryClickIsTracedOnceWithTheButtonsName) {
  GameObject& object = Panel("NextButton", {0, 0}, {300, 120});
  Button& button = object.AddComponent<Button>();
  MakeCounter("owner").Listen(button.onClick);
  trace::StartCapture();
  Tap(CentreOf(object));
  Input::PushPointerDown(CentreOf(object));
  Frames(1);
  // The button spans x 195 to 345, so this release is outside it. Three presses therefore give two
  // clicks and two events.
  Input::PushPointerUp({2, 2});  // released away: no click
  Frames(1);
  Tap(CentreOf(object));
  const auto events = trace::CapturedEvents("button");
  trace::StopCapture();
  ASSERT_EQ(events.size(), 2u);
  for (const auto& event : events) EXPECT_EQ(event["name"], "NextButton");
}

}  // namespace
}  // namespace engine::testing
