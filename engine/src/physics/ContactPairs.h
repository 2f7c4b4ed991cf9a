// The pairs of colliders touching after a physics step, and what changed since the step before:
// the trigger enters and exits and the collision enters a step delivers.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct ContactPair {
  ObjectId a, b;              // colliders, a made before b
  uint64_t serialA, serialB;  // their creation serials, the order of delivery
  bool trigger;
  glm::vec3 point, normal;     // normal points from b towards a
  glm::vec3 relativeVelocity;  // a's minus b's
};

struct ContactEvent {
  enum Kind { TriggerExit, TriggerEnter, CollisionEnter } kind;
  ContactPair pair;
};

class ContactPairs {
 public:
  /// A touching point of one manifold, its colliders in either order. Two colliders touch once a
  /// step however many manifolds they touch through (the first one seen counts).
  void Add(ContactPair pair);
  /// Ends the step: its pairs against the last step's. Exits first, so a body passing from one
  /// trigger straight into the next reads naturally; the end of a solid contact says nothing.
  void EndStep(std::vector<ContactEvent>& events);
  /// Forgets the pairs of a collider that left the world, without an exit.
  void Drop(ObjectId collider);
  /// Pairs touching after the last step.
  size_t touching() const { return touching_.size(); }

 private:
  std::vector<ContactPair> touching_;  // sorted by (serialA, serialB)
  std::vector<ContactPair> current_;   // this step's, as they come
};

}  // namespace engine
