#include "ContactPairs.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Creation serials, never ids: an id's slot is whatever a destroy freed before, so ordering by it
// would make the order of delivery depend on what happened earlier in the process.
bool Before(const ContactPair& x, const ContactPair& y) {
  return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
}
bool Same(const ContactPair& x, const ContactPair& y) {
  return x.serialA == y.serialA && x.serialB == y.serialB;
}

}  // namespace

void ContactPairs::Add(ContactPair pair) {
  if (pair.serialB < pair.serialA) {
    std::swap(pair.a, pair.b);
    std::swap(pair.serialA, pair.serialB);
    pair.normal = -pair.normal;
    pair.relativeVelocity = -pair.relativeVelocity;
  }
  current_.push_back(pair);
}

void ContactPairs::EndStep(std::vector<ContactEvent>& events) {
  std::stable_sort(current_.begin(), current_.end(), Before);
  current_.erase(std::unique(current_.begin(), current_.end(), Same), current_.end());
  std::vector<ContactEvent> enters;
  size_t p = 0, c = 0;
  while (p < touching_.size() || c < current_.size()) {
    if (c == current_.size() || (p < touching_.size() && Before(touching_[p], current_[c]))) {
      if (touching_[p].trigger) events.push_back({ContactEvent::TriggerExit, touching_[p]});
      ++p;
    } else if (p == touching_.size() || Before(current_[c], touching_[p])) {
      enters.push_back(
          {current_[c].trigger ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter, current_[c]});
      ++c;
    } else {
      ++p, ++c;
    }
  }
  events.insert(events.end(), enters.begin(), enters.end());
  touching_.swap(current_);
  current_.clear();
}

void ContactPairs::Drop(ObjectId collider) {
  std::erase_if(touching_,
                [collider](const ContactPair& pair) { return pair.a == collider || pair.b == collider; });
}

}  // namespace engine
