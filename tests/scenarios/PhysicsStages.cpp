/*
 * Lays out physics stages in polar form: a place on the track is an angle and a lateral offset,
 * which OnRing turns into a position and AlongRing into a heading. The same two helpers place the
 * boxes and steer the racers, so both follow one circle. Each builder makes the track first, then
 * the racers, then hangs the ragdoll on the first racer's body. During the run the racers advance
 * their own angle and count contacts, and MeasureRing reads the results from the scene afterwards.
 */
#include "scenarios/PhysicsStages.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

namespace scenarios {

using engine::BoxCollider;
using engine::CharacterJoint;
using engine::GameObject;
using engine::Rigidbody;
using engine::Scene;

namespace {

// The stage is a ring, so the racers drive for as long as the benchmark runs without ever jumping back.
constexpr int kTrackBoxes = 150;
constexpr int kTriggers = 40;
constexpr int kSliders = 4;
constexpr float kSegmentLength = 2.0f;
// 150 boxes of 2 m make a centre line of 300 m, so the radius is about 47.75 m and a lap at kSpeed
// takes 15 s.
constexpr float kRadius = kTrackBoxes * kSegmentLength / (2 * 3.14159265f);
constexpr float kLaneWidth = 8;
constexpr float kSpeed = 20;  // m/s along the ring

// Angles grow from +x towards +z and a positive lateral lies outside the centre line: angle 0 with
// lateral 3 gives x of about 50.75 and z 0.
glm::vec3 OnRing(float angle, float lateral, float height) {
  const float r = kRadius + lateral;
  return {r * std::cos(angle), height, r * std::sin(angle)};
}
// Facing along the ring (+z of the object points the way the racers go).
glm::quat AlongRing(float angle) { return glm::angleAxis(-angle, glm::vec3(0, 1, 0)); }

// A wall moved straight through its transform, as the game's tweens move them.
class Slider : public engine::Behaviour<Slider> {
 public:
  float angle = 0;
  float phase = 0;
  void FixedUpdate() override {
    // Swings up to 3 m to either side, one cycle in about 3.14 s. The wall is 1.5 m wide, so its
    // edge reaches 3.75 m, just inside the 4 m half lane.
    const float offset = 3 * std::sin(engine::Time::time() * 2 + phase);
    transform().SetPosition(OnRing(angle, offset, 0.75f));
  }
};

// Gives the object a collider but no Rigidbody; callers that need a moving body, the racers and
// the ragdoll parts, add one themselves.
GameObject& Box(Scene& scene, const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                const glm::vec3& size, bool trigger = false) {
  GameObject& object = scene.CreateObject(name);
  object.transform().SetPositionAndRotation(position, rotation);
  object.AddComponent<BoxCollider>([&](BoxCollider& box) {
    box.SetSize(size);
    box.SetTrigger(trigger);
  });
  return object;
}

// The parent's body must exist already, so the ragdoll is built from the seat outwards. Each
// anchor lies near the edge of the part that faces its parent: armL sits at x -0.4 with a half
// width of 0.175, and its anchor is at +0.17.
GameObject& Part(Scene& scene, const std::string& name, const glm::vec3& position, const glm::vec3& size,
                 Rigidbody* parent, const glm::vec3& anchor) {
  GameObject& part = Box(scene, name, position, glm::quat(1, 0, 0, 0), size);
  part.AddComponent<Rigidbody>([](Rigidbody& body) { body.SetMass(1); });
  part.AddComponent<CharacterJoint>([&](CharacterJoint& joint) {
    joint.connectedBody = parent;
    joint.anchor = anchor;
    joint.axis = {0, 1, 0};
  });
  return part;
}

// Eight bodies and their cone-twist joints, the pelvis held by the first racer as a rider would be.
void Ragdoll(Scene& scene, Rigidbody& seat) {
  // All parts are placed relative to this point, 1 m above the seat. They are left unrotated,
  // which agrees with a first racer at angle 0, where AlongRing gives no turn.
  const glm::vec3 base = seat.transform().position() + glm::vec3(0, 1.0f, 0);
  auto* pelvis =
      Part(scene, "pelvis", base, {0.35f, 0.2f, 0.25f}, &seat, {0, -0.1f, 0}).GetComponent<Rigidbody>();
  auto* spine =
      Part(scene, "spine", base + glm::vec3(0, 0.25f, 0), {0.3f, 0.25f, 0.2f}, pelvis, {0, -0.12f, 0})
          .GetComponent<Rigidbody>();
  auto* chest =
      Part(scene, "chest", base + glm::vec3(0, 0.55f, 0), {0.4f, 0.3f, 0.25f}, spine, {0, -0.15f, 0})
          .GetComponent<Rigidbody>();
  Part(scene, "head", base + glm::vec3(0, 0.9f, 0), {0.22f, 0.25f, 0.22f}, chest, {0, -0.12f, 0});
  Part(scene, "armL", base + glm::vec3(-0.4f, 0.6f, 0), {0.35f, 0.1f, 0.1f}, chest, {0.17f, 0, 0});
  Part(scene, "armR", base + glm::vec3(0.4f, 0.6f, 0), {0.35f, 0.1f, 0.1f}, chest, {-0.17f, 0, 0});
  Part(scene, "legL", base + glm::vec3(-0.12f, -0.4f, 0), {0.12f, 0.45f, 0.12f}, pelvis, {0, 0.22f, 0});
  Part(scene, "legR", base + glm::vec3(0.12f, -0.4f, 0), {0.12f, 0.45f, 0.12f}, pelvis, {0, 0.22f, 0});
}

}  // namespace

void RingRacer::FixedUpdate() {
  auto* body = GetComponent<Rigidbody>();
  // Progress is kept in the angle and not read back from the body, so a knock does not shift the
  // next target. Racers share one rate, about 0.42 rad/s, which keeps rows together; 20 m/s holds
  // on the centre line and becomes about 21.3 at lateral 3.
  angle += kSpeed / kRadius * engine::Time::fixedDeltaTime();
  // The height is the body's own, so steering sets only the horizontal place.
  const glm::vec3 target = OnRing(angle, lateral, body->position().y);
  body->MovePosition(target);
  body->MoveRotation(AlongRing(angle));
}

void RingRacer::OnTriggerEnter(engine::Collider&) { ++triggers; }
void RingRacer::OnCollisionEnter(const engine::Collision&) { ++hits; }

void BuildRingStage(Scene& scene, int racers) {
  for (int i = 0; i < kTrackBoxes; ++i) {
    const float angle = (i + 0.5f) / kTrackBoxes * 2 * 3.14159265f;
    glm::quat rotation = AlongRing(angle);
    // Multiplying on the right tilts the box about its own sideways axis, after the heading. The
    // end the racers reach last rises by about 0.11 m (1.02 * sin 6°).
    if (i % 10 == 9) rotation = rotation * glm::angleAxis(glm::radians(-6.0f), glm::vec3(1, 0, 0));  // a ramp
    // The boxes are 2% longer than their spacing, so neighbours overlap along the centre line. A
    // centre at -0.25 with a thickness of 0.5 puts the surface at height 0, on which racers, gates
    // and walls stand.
    Box(scene, "track", OnRing(angle, 0, -0.25f), rotation, {kLaneWidth, 0.5f, kSegmentLength * 1.02f});
  }
  for (int i = 0; i < kTriggers; ++i) {
    // Gates are 7.5 m apart. The quarter step puts the first about 1.9 m past angle 0, so the
    // first row does not start inside it.
    const float angle = (i + 0.25f) / kTriggers * 2 * 3.14159265f;
    Box(scene, "gate", OnRing(angle, 0, 1), AlongRing(angle), {kLaneWidth, 2, 0.4f}, true);
  }
  for (int i = 0; i < kSliders; ++i) {
    const float angle = (i + 0.6f) / kSliders * 2 * 3.14159265f;
    Box(scene, "slider", OnRing(angle, 0, 0.75f), AlongRing(angle), glm::vec3(1.5f))
        .AddComponent<Slider>([&](Slider& slider) {
          slider.angle = angle;
          // Phases one radian apart keep the walls from swinging in step.
          slider.phase = float(i);
        });
  }
  // Keeps the body of racer 0 as the ragdoll's seat, so racers must be at least 1.
  Rigidbody* first = nullptr;
  for (int i = 0; i < racers; ++i) {
    const float angle = float(i / 6) * 0.25f;  // rows of six, 12 m apart
    // Offsets run from -3 to 3, leaving 0.2 m between racers 1 m wide. Racer 7 is in row 1, column
    // 1: angle 0.25, lateral -1.8.
    const float lateral = -3.0f + float(i % 6) * 1.2f;
    GameObject& racer = Box(scene, "racer" + std::to_string(i), OnRing(angle, lateral, 0.3f),
                            AlongRing(angle), {1, 0.6f, 1.6f});
    auto& body = racer.AddComponent<Rigidbody>([](Rigidbody& rb) { rb.SetMass(5); });
    racer.AddComponent<RingRacer>([&](RingRacer& r) {
      r.angle = angle;
      r.lateral = lateral;
    });
    if (!first) first = &body;
  }
  Ragdoll(scene, *first);
}

// A track as the templates build it: stage, segment, group and part objects nested five levels deep,
// each level placed and turned in its parent's frame, a collider on every object below the root.
// 4 stages x 5 segments x (1 + 4 groups x (1 + 6 parts)) + 4 + 1 = 585 objects, 584 of them colliders.
constexpr int kNestedStages = 4;
constexpr int kSegmentsPerStage = 5;
constexpr int kGroupsPerSegment = 4;
constexpr int kPartsPerGroup = 6;
constexpr float kQuarter = 3.14159265f / 2;

namespace {

void BuildNestedTrack(Scene& scene) {
  GameObject& root = scene.CreateObject("Track");
  for (int s = 0; s < kNestedStages; ++s) {
    GameObject& stage = scene.CreateObject("stage", &root.transform());
    // Each stage holds the same quarter of the ring and is turned into place: the first segment,
    // at 9 degrees in its stage, ends up at 99 degrees in stage 1.
    stage.transform().SetLocalRotation(glm::angleAxis(-kQuarter * float(s), glm::vec3(0, 1, 0)));
    stage.AddComponent<BoxCollider>([](BoxCollider& box) {
      box.SetSize({0.5f, 0.5f, 0.5f});
      // Hangs 5 m under the track, out of the racers' way.
      box.SetCenter({0, -5, 0});
    });
    for (int g = 0; g < kSegmentsPerStage; ++g) {
      const float angle = (g + 0.5f) / kSegmentsPerStage * kQuarter;
      // A quarter of the 300 m ring split in five gives 15 m per segment.
      const float length = kRadius * kQuarter / kSegmentsPerStage;
      GameObject& segment = scene.CreateObject("segment", &stage.transform());
      segment.transform().SetLocalPosition(OnRing(angle, 0, 0));
      segment.transform().SetLocalRotation(AlongRing(angle));
      segment.AddComponent<BoxCollider>([&](BoxCollider& box) {
        box.SetSize({kLaneWidth, 0.5f, length * 1.02f});
        box.SetCenter({0, -0.25f, 0});
      });
      for (int k = 0; k < kGroupsPerSegment; ++k) {
        // Rails on alternate sides, scaled like a template placed at another size.
        GameObject& group = scene.CreateObject("group", &segment.transform());
        const float side = k % 2 ? 1.0f : -1.0f;
        // Just outside the 4 m half lane, at 4.3 m, and spaced evenly about the segment's middle:
        // z is -5.625, -1.875, 1.875 and 5.625.
        group.transform().SetLocalPosition(
            {side * (kLaneWidth / 2 + 0.3f), 0, (k - 1.5f) * length / kGroupsPerSegment});
        group.transform().SetLocalRotation(glm::angleAxis(glm::radians(5.0f * side), glm::vec3(0, 1, 0)));
        // The scale also stretches the offsets of the parts below: the booster's 2.4 becomes 3 m,
        // which brings it to about 1.3 m from the centre line.
        group.transform().SetLocalScale(glm::vec3(1.25f));
        group.AddComponent<BoxCollider>([&](BoxCollider& box) {
          box.SetSize({0.3f, 0.8f, length / kGroupsPerSegment});
        });
        for (int p = 0; p < kPartsPerGroup; ++p) {
          // The first part is a booster pad reaching into the lane, the others posts along the rail.
          const bool booster = p == 0;
          GameObject& part = scene.CreateObject(booster ? "booster" : "post", &group.transform());
          part.tag = booster ? "Untagged" : "Wall";
          if (booster) {
            part.transform().SetLocalPosition({-side * 2.4f, 0.3f, 0});
            part.transform().SetLocalScale({2, 0.6f, 0.4f});
          } else {
            part.transform().SetLocalPosition({side * 0.4f, 0.2f * float(p % 3), (p - 3.5f) * 0.3f});
            part.transform().SetLocalRotation(
                glm::angleAxis(glm::radians(15.0f * float(p)), glm::vec3(0, 1, 0)));
            part.transform().SetLocalScale({0.2f, 0.5f + 0.1f * float(p), 0.2f});
          }
          // No size is set here, so the parts get their different shapes from the local scale
          // alone.
          part.AddComponent<BoxCollider>([&](BoxCollider& box) { box.SetTrigger(booster); });
        }
      }
    }
  }
}

}  // namespace

void BuildNestedStage(Scene& scene, int racers) {
  BuildNestedTrack(scene);
  Rigidbody* first = nullptr;
  for (int i = 0; i < racers; ++i) {
    // Racers start one behind another, about 2.4 m apart, instead of in rows; the lateral offset
    // repeats after six.
    const float angle = float(i) * 0.05f;
    const float lateral = -3.0f + float(i % 6) * 1.2f;
    GameObject& racer = Box(scene, "racer" + std::to_string(i), OnRing(angle, lateral, 0.3f),
                            AlongRing(angle), {1, 0.6f, 1.6f});
    auto& body = racer.AddComponent<Rigidbody>([](Rigidbody& rb) { rb.SetMass(5); });
    racer.AddComponent<RingRacer>([&](RingRacer& r) {
      r.angle = angle;
      r.lateral = lateral;
    });
    if (!first) first = &body;
  }
  Ragdoll(scene, *first);
}

// Call it after the run. Without racers lowestRacerY keeps its starting maximum, and without a
// pelvis riderHeight stays -1.
RingStats MeasureRing(const Scene& scene) {
  RingStats stats;
  for (const auto& object : scene.objects())
    if (auto* racer = object->GetComponent<RingRacer>()) {
      ++stats.racers;
      stats.triggers += racer->triggers;
      // A racer that fell off or through the track shows up here as a height far below its
      // starting 0.3.
      stats.lowestRacerY = std::min(stats.lowestRacerY, object->transform().position().y);
    }
  for (const auto& object : scene.objects())
    if (object->name == "pelvis") stats.riderHeight = object->transform().position().y;
  return stats;
}

}  // namespace scenarios
