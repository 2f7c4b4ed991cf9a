#include "demo/RenderDemo.h"

#include <algorithm>
#include <cmath>

#include "demo/DemoPanel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/fx/Animator.h"
#include "engine/fx/LeanPose.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace app {

namespace {

using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;

// The strip repeats every kSection units, so the rocket can jump back by whole sections unseen.
constexpr float kSection = 24.0f;
constexpr int kSections = 14;
constexpr float kLoopStart = 2 * kSection;
constexpr float kLoopEnd = 10 * kSection;
constexpr float kStripHalfWidth = 4.0f;

GameObject& AddShape(engine::Scene& scene, const char* name, PrimitiveType type, const glm::vec3& position,
                     const glm::vec3& scale, const glm::vec4& color, Transform* parent = nullptr,
                     const glm::vec3& euler = glm::vec3(0)) {
  GameObject& object = scene.CreateObject(name, parent);
  object.transform().SetLocalPosition(position);
  object.transform().SetLocalEulerAngles(euler);
  object.transform().SetLocalScale(scale);
  object.AddComponent<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
    r.SetMesh(type);
    r.SetSharedMaterial(engine::Material::Create(color));
  });
  return object;
}

// Drives the rocket down the strip in a gentle slalom by setting its body's velocity every
// physics step, and tells its animator how it moves.
class DemoRocket final : public engine::Behaviour<DemoRocket> {
 public:
  float cruiseSpeed = 16.0f;  // units per second
  float boostSpeed = 30.0f;   // units per second right after a boost
  float weaveWidth = 1.8f;    // units either side of the centre line
  float weavePeriod = 3.2f;   // seconds per left-right-left

  void Describe(engine::Fields& f) override {
    f("cruiseSpeed", cruiseSpeed)("boostSpeed", boostSpeed)("weaveWidth", weaveWidth)("weavePeriod",
                                                                                      weavePeriod);
  }

  void FixedUpdate() override {
    const float dt = engine::Time::fixedDeltaTime();
    auto* body = GetComponent<engine::Rigidbody>();
    // Start from a standstill, as a race would; a boost wears off towards the cruise speed.
    speed_ = speed_ > cruiseSpeed ? engine::MoveTowards(speed_, cruiseSpeed, 6.0f * dt)
                                  : engine::MoveTowards(speed_, cruiseSpeed, 9.0f * dt);
    travelled_ += speed_ * dt;
    const glm::vec3 p = body->position();
    const float phase = (engine::Time::time() + dt) * 6.2831853f / weavePeriod;
    sideSpeed_ = (std::sin(phase) * weaveWidth - p.x) / dt;
    const float bob = 0.75f + 0.06f * std::sin(engine::Time::time() * 5.0f);
    body->SetVelocity({sideSpeed_, (bob - p.y) / dt, speed_});
    body->MoveRotation(
        glm::angleAxis(std::atan2(sideSpeed_, std::max(speed_, 1.0f)) * 0.6f, glm::vec3(0, 1, 0)));
    if (p.z > kLoopEnd) JumpBack(p);
  }

  void Update() override {
    if (auto* animator = GetComponent<engine::Animator>()) {
      animator->SetFloat("Leaning", std::clamp(sideSpeed_ / 6.0f, -1.0f, 1.0f));
      animator->SetFloat("Speeding", engine::Clamp01(speed_ / cruiseSpeed));
    }
  }

  void Boost() { speed_ = std::max(speed_, boostSpeed); }
  // How far through the current lap of the strip's repeating part the rocket is, 0..1.
  float LapProgress() const {
    const float lap = kLoopEnd - kLoopStart;
    return std::fmod(travelled_, lap) / lap;
  }
  // Read by the camera: after a jump it snaps instead of sweeping across the strip.
  bool TakeJump() {
    const bool jumped = jumped_;
    jumped_ = false;
    return jumped;
  }

 private:
  // A teleport by whole sections: the body follows the transform.
  void JumpBack(glm::vec3 p) {
    p.z -= kLoopEnd - kLoopStart;
    transform().SetPosition(p);
    // The trail would stretch across the jump; start it afresh behind the rocket.
    if (auto* exhaust = gameObject().GetComponentInChildren<engine::ParticleSystem>()) exhaust->Clear();
    jumped_ = true;
  }

  float speed_ = 0;
  float travelled_ = 0;
  float sideSpeed_ = 0;
  bool jumped_ = false;
};

// A chase camera: behind and above the rocket, easing after it so turns feel smooth.
class DemoChaseCamera final : public engine::Behaviour<DemoChaseCamera> {
 public:
  engine::Ref<DemoRocket> target;
  glm::vec3 offset{0, 4.2f, -10.5f};
  float lookAhead = 9.0f;

  void Describe(engine::Fields& f) override { f("target", target)("offset", offset)("lookAhead", lookAhead); }

  void LateUpdate() override {
    DemoRocket* rocket = target.Get();
    if (!rocket) return;
    const glm::vec3 at = rocket->transform().position();
    const glm::vec3 wanted(at.x * 0.6f + offset.x, at.y + offset.y, at.z + offset.z);
    const float follow = 1.0f - std::exp(-6.0f * engine::Time::deltaTime());
    glm::vec3 p = transform().position();
    if (rocket->TakeJump() || !placed_) p = wanted;
    p.x += (wanted.x - p.x) * follow;
    p.y += (wanted.y - p.y) * follow;
    p.z = wanted.z;  // never fall behind along the strip
    placed_ = true;
    transform().SetPosition(p);
    transform().LookAt(glm::vec3(at.x * 0.8f, at.y + 0.4f, at.z + lookAhead));
  }

 private:
  bool placed_ = false;
};

// Traces every racer that rides through it, as the game's checkpoints will.
class DemoGate final : public engine::Behaviour<DemoGate> {
 public:
  void OnTriggerEnter(engine::Collider& other) override {
    engine::trace::Write("trigger_enter", {{"trigger", name()}, {"other", other.name()}});
  }
};

// An arch over the strip in the repeating part, so the rocket rides through it every lap.
void BuildGate(engine::Scene& scene, float z) {
  const glm::vec4 post(0.98f, 0.98f, 1.0f, 1), banner(0.95f, 0.33f, 0.30f, 1);
  GameObject& gate = scene.CreateObject("Gate");
  gate.transform().SetPosition({0, 0, z});
  gate.AddComponent<engine::BoxCollider>([](engine::BoxCollider& box) {
    box.SetSize({2 * kStripHalfWidth, 3, 0.5f});
    box.SetCenter({0, 1.5f, 0});
    box.SetTrigger(true);
  });
  gate.AddComponent<DemoGate>();
  for (float side : {-1.0f, 1.0f})
    AddShape(scene, "Post", PrimitiveType::Cylinder, {side * (kStripHalfWidth + 0.3f), 1.6f, 0},
             {0.3f, 3.2f, 0.3f}, post, &gate.transform());
  AddShape(scene, "Banner", PrimitiveType::Box, {0, 3.3f, 0}, {2 * kStripHalfWidth + 1.2f, 0.5f, 0.2f},
           banner, &gate.transform());
}

void BuildStrip(engine::Scene& scene) {
  const glm::vec4 tileA(0.36f, 0.38f, 0.44f, 1), tileB(0.30f, 0.32f, 0.38f, 1);
  const glm::vec4 edge(0.95f, 0.95f, 0.98f, 1), grass(0.36f, 0.62f, 0.36f, 1);
  const glm::vec4 blocks[] = {{0.95f, 0.33f, 0.30f, 1}, {0.98f, 0.76f, 0.22f, 1}, {0.28f, 0.62f, 0.95f, 1},
                              {0.55f, 0.40f, 0.90f, 1}, {0.30f, 0.82f, 0.55f, 1}, {0.98f, 0.52f, 0.20f, 1}};
  GameObject& strip = scene.CreateObject("Strip");
  Transform* root = &strip.transform();
  const float length = kSection * kSections;
  AddShape(scene, "Ground", PrimitiveType::Box, {0, -0.6f, length / 2 - kSection}, {120, 1, length + 200},
           grass, root);
  for (int s = 0; s < kSections; ++s) {
    const float z0 = float(s - 1) * kSection;
    // Two tiles a section, so the strip reads as moving even where no block is near.
    for (int t = 0; t < 2; ++t)
      AddShape(scene, "Tile", PrimitiveType::Box, {0, -0.1f, z0 + kSection * (0.25f + 0.5f * float(t))},
               {2 * kStripHalfWidth, 0.2f, kSection / 2}, t == 0 ? tileA : tileB, root);
    for (float side : {-1.0f, 1.0f}) {
      AddShape(scene, "Kerb", PrimitiveType::Box, {side * (kStripHalfWidth + 0.2f), 0.05f, z0 + kSection / 2},
               {0.4f, 0.3f, kSection}, edge, root);
      // The same blocks in every section, in section-local places.
      for (int b = 0; b < 3; ++b) {
        const int colour = (b * 2 + (side > 0 ? 1 : 0)) % 6;
        const float h = 0.8f + 0.9f * float((b + (side > 0 ? 1 : 0)) % 3);
        const float z = z0 + 4.0f + float(b) * 8.0f;
        AddShape(scene, "Block", PrimitiveType::Box,
                 {side * (kStripHalfWidth + 2.2f + 0.6f * float(b % 2)), h / 2, z}, {1.8f, h, 1.8f},
                 blocks[colour], root, {0, 20.0f * float(b) * side, 0});
      }
    }
    // A ramp and a pillar between the blocks, for shapes other than boxes.
    AddShape(scene, "Ramp", PrimitiveType::Wedge, {-(kStripHalfWidth + 5.5f), 0.6f, z0 + 12},
             {2.4f, 1.2f, 3.2f}, {0.92f, 0.92f, 0.95f, 1}, root);
    AddShape(scene, "Pillar", PrimitiveType::Cylinder, {kStripHalfWidth + 6.0f, 1.5f, z0 + 16},
             {1.2f, 3.0f, 1.2f}, {0.98f, 0.88f, 0.70f, 1}, root);
    AddShape(scene, "Ball", PrimitiveType::Sphere, {kStripHalfWidth + 6.0f, 3.6f, z0 + 16},
             {1.2f, 1.2f, 1.2f}, blocks[(s + 2) % 6], root);
  }
}

void AddExhaust(engine::Scene& scene, Transform& nozzle) {
  GameObject& flame = scene.CreateObject("Flame", &nozzle);
  flame.transform().SetLocalPosition({0, 0, -0.2f});
  flame.transform().SetLocalEulerAngles({0, 180, 0});  // out of the back
  flame.AddComponent<engine::ParticleSystem>([](engine::ParticleSystem& p) {
    p.rateOverTime = 90;
    p.startLifetime = 0.32f;
    p.lifetimeVariation = 0.4f;
    p.startSpeed = 7;
    p.speedVariation = 0.3f;
    p.coneAngle = 9;
    p.shapeRadius = 0.12f;
    p.startSize = 0.6f;
    p.endSize = 0.12f;
    p.startColor = {1.0f, 0.72f, 0.30f, 0.7f};
    p.endColor = {0.9f, 0.20f, 0.05f, 0.0f};
    p.blend = engine::BillboardBlend::Additive;
    p.randomSeed = 11;
  });
  GameObject& smoke = scene.CreateObject("Smoke", &flame.transform());
  smoke.AddComponent<engine::ParticleSystem>([](engine::ParticleSystem& p) {
    p.rateOverTime = 40;
    p.startLifetime = 1.3f;
    p.lifetimeVariation = 0.3f;
    p.startSpeed = 3;
    p.coneAngle = 18;
    p.shapeRadius = 0.2f;
    p.startSize = 0.5f;
    p.endSize = 2.2f;
    p.startColor = {0.85f, 0.85f, 0.88f, 0.55f};
    p.endColor = {0.95f, 0.95f, 0.97f, 0.0f};
    p.gravityModifier = -0.05f;  // warm smoke drifts up a little
    p.drag = 0.8f;
    p.randomSeed = 23;
  });
  // A puff when the engine lights.
  smoke.GetComponent<engine::ParticleSystem>()->bursts = {{0.0f, 20}};
}

GameObject& BuildRocket(engine::Scene& scene) {
  const glm::vec4 hull(0.96f, 0.96f, 0.98f, 1), trim(0.90f, 0.18f, 0.22f, 1), dark(0.22f, 0.24f, 0.28f, 1);
  const glm::vec4 glass(0.35f, 0.75f, 0.95f, 1);
  GameObject& rocket = scene.CreateObject("Rocket");
  rocket.transform().SetPosition({0, 0.75f, 0});
  rocket.AddComponent<engine::Animator>();
  rocket.AddComponent<engine::BoxCollider>([](engine::BoxCollider& box) { box.SetSize({1, 1, 3.2f}); });
  rocket.AddComponent<engine::Rigidbody>([](engine::Rigidbody& body) {
    body.SetUseGravity(false);
    body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  });
  rocket.AddComponent<DemoRocket>();
  rocket.AddComponent<engine::BlobShadow>([](engine::BlobShadow& b) { b.radius = 0.9f; });

  // The body is posed (lean and shake) under the moving root, so steering and posing stay apart.
  GameObject& body = scene.CreateObject("Body", &rocket.transform());
  body.AddComponent<engine::LeanPose>();
  Transform* b = &body.transform();
  AddShape(scene, "Hull", PrimitiveType::Cylinder, {0, 0, 0}, {0.8f, 2.4f, 0.8f}, hull, b, {90, 0, 0});
  AddShape(scene, "Nose", PrimitiveType::Cone, {0, 0, 1.75f}, {0.8f, 1.1f, 0.8f}, trim, b, {90, 0, 0});
  AddShape(scene, "Band", PrimitiveType::Cylinder, {0, 0, 0.55f}, {0.84f, 0.18f, 0.84f}, trim, b, {90, 0, 0});
  AddShape(scene, "Cockpit", PrimitiveType::Capsule, {0, 0.32f, 0.55f}, {0.7f, 1.0f, 0.7f}, glass, b,
           {90, 0, 0});
  AddShape(scene, "Nozzle", PrimitiveType::Cone, {0, 0, -1.35f}, {0.62f, 0.45f, 0.62f}, dark, b, {-90, 0, 0});
  for (float side : {-1.0f, 1.0f})
    AddShape(scene, "Fin", PrimitiveType::Wedge, {side * 0.6f, -0.05f, -0.8f}, {0.5f, 0.08f, 0.9f}, trim, b,
             {0, 0, side * 12.0f});
  AddShape(scene, "TailFin", PrimitiveType::Wedge, {0, 0.55f, -0.85f}, {0.08f, 0.6f, 0.8f}, trim, b);
  // The shapes are rotated to lie along the hull; the exhaust hangs off the body unrotated.
  GameObject& exhaustMount = scene.CreateObject("ExhaustMount", b);
  exhaustMount.transform().SetLocalPosition({0, 0, -1.45f});
  AddExhaust(scene, exhaustMount.transform());
  return rocket;
}

void BuildDemo(engine::Scene& scene) {
  BuildStrip(scene);
  BuildGate(scene, kLoopStart + 5 * kSection + 10);
  GameObject& rocket = BuildRocket(scene);
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>([](engine::Camera& c) {
    c.fieldOfView = 62;
    c.nearClipPlane = 0.3f;
    c.farClipPlane = 400;
  });
  DemoRocket* driver = rocket.GetComponent<DemoRocket>();
  camera.AddComponent<DemoChaseCamera>([&](DemoChaseCamera& c) { c.target = driver; });
  engine::Ref<DemoRocket> pilot = driver;
  BuildDemoPanel(scene, {.progress = [pilot] { return pilot ? pilot.Get()->LapProgress() : 0.0f; },
                         .boost =
                             [pilot] {
                               if (DemoRocket* r = pilot.Get()) r->Boost();
                             }});
}

}  // namespace

void RegisterRenderDemo(engine::Engine& engine) {
  engine::ComponentRegistry::Register<DemoRocket>("DemoRocket");
  engine::ComponentRegistry::Register<DemoChaseCamera>("DemoChaseCamera");
  engine::ComponentRegistry::Register<DemoGate>("DemoGate");
  RegisterDemoPanelComponents();
  engine.scenes().Register(kRenderDemoScene, BuildDemo);
}

}  // namespace app
