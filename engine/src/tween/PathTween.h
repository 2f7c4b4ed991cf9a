// A position tween along straight segments through waypoints, reporting each waypoint it passes.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "TweenState.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class PathTween final : public TweenState {
 public:
  PathTween(Transform& transform, std::vector<glm::vec3> waypoints, bool local);

  void SetWaypointCallback(std::function<void(int)> callback) override { onWaypoint_ = std::move(callback); }
  void SetResolution(int subdivisions) override { resolution_ = subdivisions > 0 ? subdivisions : 1; }

 protected:
  void Capture() override;
  void Apply(float eased) override;
  void OnRestart() override { reached_ = -1; }

 private:
  glm::vec3 PointAt(double distance) const;
  void Report(double distance);

  Ref<Transform> transform_;
  std::vector<glm::vec3> waypoints_;
  bool local_;
  int resolution_ = 10;
  std::vector<glm::vec3> points_;   // waypoints_ with the start prepended when it differs
  std::vector<double> distanceAt_;  // path length up to each point
  int reached_ = -1;                // last waypoint reported in this loop
  std::function<void(int)> onWaypoint_;
};

}  // namespace engine
