// The step's touching pairs against the last step's: one enter per pair of colliders however many
// manifolds they touch through, exits for triggers only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContactPairs.h"

namespace engine::testing {
namespace {

ContactPair Touch(uint64_t first, uint64_t second, bool trigger) {
  return {ObjectId{}, ObjectId{}, first, second, trigger, glm::vec3(0), glm::vec3(0, 1, 0), glm::vec3(0)};
}

// "enter 1-2", "exit 1-2", "collide 1-2" for the events of one step.
std::vector<std::string> Step(ContactPairs& pairs, const std::vector<ContactPair>& touching) {
  for (const ContactPair& pair : touching) pairs.Add(pair);
  std::vector<ContactEvent> events;
  pairs.EndStep(events);
  std::vector<std::string> said;
  for (const ContactEvent& event : events) {
    const char* kind = event.kind == ContactEvent::TriggerEnter  ? "enter"
                       : event.kind == ContactEvent::TriggerExit ? "exit"
                                                                 : "collide";
    said.push_back(std::string(kind) + " " + std::to_string(event.pair.serialA) + "-" +
                   std::to_string(event.pair.serialB));
  }
  return said;
}

using Said = std::vector<std::string>;

// Two manifolds between the same two colliders, in either order (a compound's parts, or a pair the
// broadphase reports from both sides), are one contact.
TEST(ContactPairs, TwoManifoldsOfOnePairAreOneContact) {
  ContactPairs pairs;
  EXPECT_EQ(Step(pairs, {Touch(1, 2, true), Touch(2, 1, true), Touch(3, 4, false), Touch(3, 4, false)}),
            (Said{"enter 1-2", "collide 3-4"}));
  EXPECT_EQ(pairs.touching(), 2u);
  EXPECT_EQ(Step(pairs, {Touch(2, 1, true), Touch(1, 2, true), Touch(3, 4, false)}), Said{});
  EXPECT_EQ(Step(pairs, {}), Said{"exit 1-2"});
}

TEST(ContactPairs, ExitsComeFirstAndOnlyTriggersHaveThem) {
  ContactPairs pairs;
  Step(pairs, {Touch(1, 2, true), Touch(1, 5, false)});
  EXPECT_EQ(Step(pairs, {Touch(1, 3, true)}), (Said{"exit 1-2", "enter 1-3"}));
}

}  // namespace
}  // namespace engine::testing
