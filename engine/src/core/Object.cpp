/*
 * Gives every object an id made of a slot index and a generation, so code can hold an id and learn
 * later whether the object still exists. Construction takes a slot, destruction frees it and
 * raises its generation, and Find compares the two. CloneContext uses these ids to turn references
 * between originals into references between their copies.
 */
#include "engine/core/Object.h"

#include <unordered_map>

namespace engine {

namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// The game loop is single-threaded: objects are made and destroyed on the main thread only.
struct Registry {
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
};

Registry& TheRegistry() {
  // Never destroyed: objects that live in statics (the component registry's default instances) are
  // destroyed after function-local statics made later than them.
  static Registry* registry = new Registry;
  return *registry;
}

thread_local CloneContext* currentCloneContext = nullptr;

// Packs both halves, so an old id and a newer one for the same slot never share a key.
uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

}  // namespace

Object::Object() {
  Registry& registry = TheRegistry();
  uint32_t index;
  if (!registry.freeSlots.empty()) {
    index = registry.freeSlots.back();
    registry.freeSlots.pop_back();
  } else {
    index = uint32_t(registry.slots.size());
    registry.slots.push_back({});
  }
  Slot& slot = registry.slots[index];
  slot.object = this;
  id_ = {index, slot.generation};
}

// A copy is an object of its own and takes a fresh id.
Object::Object(const Object&) : Object() {}

// Runs after the derived destructors, so Find still returns the object while those are at work.
Object::~Object() {
  Registry& registry = TheRegistry();
  Slot& slot = registry.slots[id_.index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;  // 0 is reserved for "no object"
  registry.freeSlots.push_back(id_.index);
}

bool Object::IsAlive(ObjectId id) { return Find(id) != nullptr; }

// If slot 3 is freed at generation 1 and reused, its new owner has generation 2, and the old id
// 3/1 yields null.
Object* Object::Find(ObjectId id) {
  const Registry& registry = TheRegistry();
  if (id.IsNull() || id.index >= registry.slots.size()) return nullptr;
  const Slot& slot = registry.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

// Contexts nest: each remembers the one before it and restores it on destruction, so they must end
// in reverse order.
CloneContext::CloneContext() : previous_(currentCloneContext) { currentCloneContext = this; }
CloneContext::~CloneContext() { currentCloneContext = previous_; }
CloneContext* CloneContext::Current() { return currentCloneContext; }

void CloneContext::Map(const Object& original, Object& copy) { pairs_.push_back({original.Id(), &copy}); }

void CloneContext::RemapAll() {
  std::unordered_map<uint64_t, Object*> copies;
  copies.reserve(pairs_.size());
  for (const Pair& pair : pairs_) copies[Key(pair.original)] = pair.copy;
  for (RefBase* ref : refs_) {
    auto it = copies.find(Key(ref->id_));
    // A reference to something outside the cloned set keeps its original target.
    if (it == copies.end()) continue;
    ref->object_ = it->second;
    ref->id_ = it->second->Id();
  }
  refs_.clear();
}

}  // namespace engine
