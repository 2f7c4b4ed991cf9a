// Position, rotation and scale of a game object, and its place in the hierarchy.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class Space { World, Self };

/// Every game object has exactly one. Axes: x right, y up, z forward. Euler angles are degrees,
/// read back in [0, 360).
class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);  // copies the local pose, not the place in a hierarchy
  ~Transform() override;
  std::unique_ptr<Component> Clone() const override;

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  glm::vec3 localEulerAngles() const;
  void SetLocalPosition(const glm::vec3& position);
  void SetLocalRotation(const glm::quat& rotation);
  void SetLocalScale(const glm::vec3& scale);
  void SetLocalEulerAngles(const glm::vec3& degrees);
  /// The Euler angles the local rotation was last set from with SetLocalEulerAngles (a content
  /// file's "rotation"), exactly as given, while the rotation has not changed since; otherwise
  /// localEulerAngles(). Dumps write these, so a file's angles read and write back unchanged.
  glm::vec3 authoredEulerAngles() const;

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const;
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& position);
  void SetRotation(const glm::quat& rotation);
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;  ///< rotation only
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  void Translate(const glm::vec3& offset, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
  /// nullptr makes the object a root of its scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return children_.at(index); }
  Transform* Find(const std::string& childName) const;  ///< direct child by name
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

  /// Increases whenever this transform's local pose changes (not its parent's).
  uint64_t changeCount() const { return changeCount_; }
  /// Tells whether the world pose may have moved since an earlier call: it increases when the local
  /// pose of this transform or of any ancestor changes, or the transform is re-parented, and stays
  /// the same otherwise. Reading it brings the cached world pose up to date.
  uint64_t worldVersion() const;

 private:
  void Detach();
  /// The local pose of this transform or an ancestor changed: the cached world poses of the subtree
  /// are stale.
  void InvalidateWorld();
  void UpdateWorld() const;

  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  // The angles behind localRotation_ when it came from SetLocalEulerAngles: a quaternion does not
  // give back the angles it was made from (88 returns as 87.99999).
  bool hasAuthoredEuler_ = false;
  glm::vec3 authoredEuler_{0};
  glm::quat authoredRotation_{1, 0, 0, 0};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t changeCount_ = 0;

  // World pose, computed on first read after a change. A stale transform's whole subtree is stale
  // too, so invalidation stops at the first stale node it meets and reading walks up only as far as
  // the stale ancestors go.
  mutable bool worldStale_ = true;
  mutable uint64_t worldVersion_ = 0;
  mutable glm::mat4 worldMatrix_{1};
  mutable glm::vec3 worldPosition_{0};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable glm::vec3 worldScale_{1};
};

}  // namespace engine
