#include "PathTween.h"

#include <algorithm>

namespace engine {

namespace {
// A camera placed on its first point counts as starting there.
constexpr float kSamePoint = 1e-4f;
}  // namespace

PathTween::PathTween(Transform& transform, std::vector<glm::vec3> waypoints, bool local)
    : transform_(transform), waypoints_(std::move(waypoints)), local_(local) {
  target = transform.Id();
}

void PathTween::Capture() {
  Transform* transform = transform_.Get();
  const glm::vec3 start =
      transform ? (local_ ? transform->localPosition() : transform->position()) : glm::vec3(0);
  points_.clear();
  if (waypoints_.empty() || glm::distance(start, waypoints_.front()) > kSamePoint) points_.push_back(start);
  points_.insert(points_.end(), waypoints_.begin(), waypoints_.end());
  distanceAt_.assign(1, 0.0);
  for (size_t i = 1; i < points_.size(); ++i)
    distanceAt_.push_back(distanceAt_.back() + glm::distance(points_[i - 1], points_[i]));
}

glm::vec3 PathTween::PointAt(double distance) const {
  const auto after = std::upper_bound(distanceAt_.begin(), distanceAt_.end(), distance);
  if (after == distanceAt_.end()) return points_.back();
  const size_t next = size_t(after - distanceAt_.begin());
  if (next == 0) return points_.front();
  const double length = distanceAt_[next] - distanceAt_[next - 1];
  const float share = length > 0 ? float((distance - distanceAt_[next - 1]) / length) : 1.0f;
  return glm::mix(points_[next - 1], points_[next], share);
}

void PathTween::Apply(float eased) {
  if (points_.empty()) return;
  const double length = distanceAt_.back();
  const double distance = std::clamp(double(eased), 0.0, 1.0) * length;
  if (Transform* transform = transform_.Get()) {
    const glm::vec3 point = PointAt(distance);
    local_ ? transform->SetLocalPosition(point) : transform->SetPosition(point);
  }
  Report(distance);
}

void PathTween::Report(double distance) {
  const double tolerance = 1e-6 * std::max(1.0, distanceAt_.back());
  const int last = int(points_.size()) - 1;
  // Forward: every waypoint up to the distance, in order. Backward (a yoyo loop): every waypoint
  // down to it. Only yoyo paths report backwards, so an overshooting curve never repeats an index. Either way
  // the callback may kill this tween, which ends the reports.
  while (reached_ < last && distanceAt_[size_t(reached_ + 1)] <= distance + tolerance) {
    ++reached_;
    if (onWaypoint_) onWaypoint_(reached_);
    if (killed) return;
  }
  while (loopType == LoopType::Yoyo && reached_ > 0 &&
         distanceAt_[size_t(reached_ - 1)] >= distance - tolerance &&
         distanceAt_[size_t(reached_)] > distance + tolerance) {
    --reached_;
    if (onWaypoint_) onWaypoint_(reached_);
    if (killed) return;
  }
}

}  // namespace engine
