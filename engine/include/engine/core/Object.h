// Identity of engine objects and the generation-checked references between them.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Slot index plus generation; a destroyed object's id never becomes valid again.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 means "no object"
  bool IsNull() const { return generation == 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

/// Base of everything a reference can point to: game objects and components.
/// Each instance takes a fresh id on construction (copies included) and retires it on destruction.
class Object {
 public:
  Object();
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }  // identity is never copied
  virtual ~Object();

  ObjectId Id() const { return id_; }

  /// True while the object with this id is alive.
  static bool IsAlive(ObjectId id);
  /// The live object with this id, or nullptr.
  static Object* Find(ObjectId id);

 private:
  ObjectId id_;
};

class RefBase;

/// While alive, collects every reference copied inside an Instantiate, so that references to objects
/// of the copied template can be pointed at their copies once all copies exist.
class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  void Map(const Object& original, Object& copy);
  /// Points every collected reference to an original at its copy.
  void RemapAll();

  static CloneContext* Current();
  void Collect(RefBase* ref) { refs_.push_back(ref); }

 private:
  struct Pair {
    ObjectId original;
    Object* copy;
  };
  std::vector<Pair> pairs_;
  std::vector<RefBase*> refs_;
  CloneContext* previous_;
};

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* object) : object_(object), id_(object ? object->Id() : ObjectId{}) {}
  RefBase(const RefBase& other) : object_(other.object_), id_(other.id_) { CollectForClone(); }
  RefBase& operator=(const RefBase& other) {
    object_ = other.object_;
    id_ = other.id_;
    return *this;
  }

  bool IsAlive() const { return !id_.IsNull() && Object::IsAlive(id_); }
  ObjectId Id() const { return id_; }

 protected:
  Object* RawIfAlive() const { return IsAlive() ? object_ : nullptr; }

 private:
  friend class CloneContext;
  void CollectForClone() {
    if (auto* context = CloneContext::Current()) context->Collect(this);
  }
  Object* object_ = nullptr;
  ObjectId id_;
};

/// A weak reference to a game object or component: reads as absent (nullptr, false) once the object
/// is destroyed. Copying a template remaps references that point inside the template.
template <typename T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : RefBase(object) {}
  Ref(T& object) : RefBase(&object) {}

  T* Get() const { return static_cast<T*>(RawIfAlive()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return IsAlive(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
};

}  // namespace engine
