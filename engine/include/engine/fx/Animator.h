// Named float parameters that drive procedural poses: the game sets "Leaning" or "Speeding", and
// the components that pose the rider and the rocket read them through a pose hook.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// Parameters are set any time (usually in Update); pose hooks run in LateUpdate, after every
/// Update of the frame, so a pose always sees this frame's values. A hook receives the animator
/// and the frame's game time in seconds (scaled by `speed`); inside it, do not add or remove hooks.
/// A copy (Instantiate) copies the parameters but not the hooks: the copied components add their own.
class Animator final : public Behaviour<Animator> {
 public:
  void Describe(Fields& f) override;
  using PoseHook = std::function<void(Animator& animator, float deltaTime)>;

  Animator() = default;
  Animator(const Animator& other);

  float speed = 1.0f;  ///< multiplies the time the pose hooks are given; 0 freezes the poses

  /// Sets a parameter, adding it if it does not exist yet.
  void SetFloat(const std::string& name, float value);
  /// The parameter's value; 0 for a name never set.
  float GetFloat(const std::string& name) const;
  bool HasParameter(const std::string& name) const;
  const std::vector<std::pair<std::string, float>>& parameters() const { return parameters_; }

  /// Adds a hook; returns an id for RemovePoseHook. Hooks run in the order they were added.
  int AddPoseHook(PoseHook hook);
  void RemovePoseHook(int id);
  /// Runs the pose hooks with `deltaTime` (LateUpdate does this with the frame's game time).
  void ApplyPose(float deltaTime);

  void LateUpdate() override;

 private:
  std::vector<std::pair<std::string, float>> parameters_;
  std::vector<std::pair<int, PoseHook>> hooks_;
  int nextHookId_ = 1;
  bool posing_ = false;
};

}  // namespace engine
