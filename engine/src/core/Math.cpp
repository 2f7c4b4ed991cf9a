/*
 * Converts between Euler angles in degrees and quaternions, and offers small helpers for wrapping,
 * blending and stepping values. Both conversions rely on the same rotation order, so changing one
 * means changing the other. Angles read back from a quaternion are wrapped to 0 up to, but not
 * including, 360.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

// The product applies roll first, then pitch, then yaw.
glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::quat yaw = glm::angleAxis(degrees.y * kDegToRad, glm::vec3(0, 1, 0));
  const glm::quat pitch = glm::angleAxis(degrees.x * kDegToRad, glm::vec3(1, 0, 0));
  const glm::quat roll = glm::angleAxis(degrees.z * kDegToRad, glm::vec3(0, 0, 1));
  return yaw * pitch * roll;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // In this order the element equals minus the sine of the pitch. Near 1 or -1 the yaw and roll
  // terms vanish, and atan2 in the first branch would work on rounding noise.
  const float r12 = m[2][1];
  float x, y, z;
  if (std::abs(r12) < 0.9999995f) {
    x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // looking straight up or down: roll folds into yaw
    x = r12 < 0 ? 3.14159265f / 2 : -3.14159265f / 2;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {WrapAngle(x / kDegToRad), WrapAngle(y / kDegToRad), WrapAngle(z / kDegToRad)};
}

float WrapAngle(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped = 0;  // fmod of a tiny negative rounds up to 360
  return wrapped;
}

// Gives the shortest signed turn from a to b, above -180 and up to 180. From 350 to 10 the
// difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
float DeltaAngle(float a, float b) {
  float delta = WrapAngle(b - a);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero.
float InverseLerp(float a, float b, float value) { return a == b ? 0.0f : Clamp01((value - a) / (b - a)); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 delta = target - current;
  const float distance = glm::length(delta);
  // The zero test matters when maxDistance is negative: it keeps the division below from being 0
  // by 0.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace engine
