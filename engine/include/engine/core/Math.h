// Maths helpers shared by the engine and the game: Euler angles in degrees, angle folding, lerps.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// Rotation from Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw).
glm::quat EulerToQuat(const glm::vec3& degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation; inverse of EulerToQuat.
glm::vec3 QuatToEuler(const glm::quat& rotation);

/// Wraps an angle in degrees into [0, 360).
float WrapAngle(float degrees);
/// Shortest signed difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

float Clamp01(float value);
float Lerp(float a, float b, float t);  ///< t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);  ///< t clamped to [0, 1]

}  // namespace engine
