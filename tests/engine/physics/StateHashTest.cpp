// Determinism: the same seed and input give the same state hashes, run after run in one process.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StateHashTrace.h"
#include "engine/platform/Random.h"

namespace engine::testing {
namespace {

// A rule of the game as it would be written: a crate knocked by something takes a random kick from
// the shared stream, so the order contacts are told in decides which crate gets which number.
class Kicked : public Behaviour<Kicked> {
 public:
  void OnCollisionEnter(const Collision& collision) override {
    if (!collision.rigidbody) return;  // the floor
    GetComponent<Rigidbody>()->AddForce({Random::Range(-2.0f, 2.0f), Random::Range(1.0f, 3.0f), 0},
                                        ForceMode::VelocityChange);
  }
};

// The player's input: the plough slides along x at this many metres per second.
class Plough : public Behaviour<Plough> {
 public:
  float steer = 1;
  void FixedUpdate() override {
    auto* body = GetComponent<Rigidbody>();
    body->MovePosition(body->position() + glm::vec3(steer * 4 * Time::fixedDeltaTime(), 0, 0));
  }
};

GameObject& Box(Scene& scene, const std::string& name, const glm::vec3& at, const glm::vec3& size) {
  GameObject& object = scene.CreateObject(name);
  object.transform().SetPosition(at);
  object.AddComponent<BoxCollider>([&](BoxCollider& box) { box.SetSize(size); });
  return object;
}

void BuildYard(Scene& scene, float steer) {
  Box(scene, "floor", {0, -0.5f, 0}, {60, 1, 60});
  for (int i = 0; i < 12; ++i) {
    GameObject& crate =
        Box(scene, "crate", {Random::Range(-1.5f, 1.5f), 0.6f + 1.1f * i, Random::Range(-0.5f, 0.5f)},
            glm::vec3(1));
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<Kicked>();
  }
  GameObject& plough = Box(scene, "plough", {-6, 0.75f, 0}, {1, 1.5f, 4});
  plough.AddComponent<Rigidbody>([](Rigidbody& body) { body.SetKinematic(true); });
  plough.AddComponent<Plough>([&](Plough& p) { p.steer = steer; });
}

struct Hashes {
  std::vector<std::string> hashes;
  std::vector<int> bodies;
};

Hashes PlayYard(uint64_t seed, float steer) {
  Random::InitState(seed);
  trace::StartCapture();
  Hashes run;
  {
    Engine engine;
    engine.Service<StateHashTrace>().SetInterval(30);
    engine.scenes().Register("Yard", [steer](Scene& scene) { BuildYard(scene, steer); });
    engine.scenes().Load("Yard");
    engine.scenes().ApplyPendingLoad();
    engine.RunFrames(240);
  }
  for (const trace::Fields& line : trace::CapturedEvents("state_hash")) {
    run.hashes.push_back(line["hash"]);
    run.bodies.push_back(line["bodies"]);
  }
  trace::StopCapture();
  return run;
}

// Makes and frees objects, so that the next run's objects get their slots in another order.
void Churn() {
  Engine engine;
  engine.scenes().Register("Scrap", [](Scene& scene) {
    for (int i = 0; i < 40; ++i)
      Box(scene, "scrap", {0, float(i), 0}, glm::vec3(1)).AddComponent<Rigidbody>();
  });
  engine.scenes().Load("Scrap");
  engine.scenes().ApplyPendingLoad();
  engine.RunFrames(2);
  int i = 0;
  for (const auto& object : engine.scene().objects())
    if (i++ % 3 == 0) Destroy(*object);
  engine.RunFrames(1);
}

TEST(StateHash, SameSeedAndInputGiveTheSameHashesRunAfterRun) {
  const Hashes first = PlayYard(5, 1);
  ASSERT_EQ(first.hashes.size(), 8u);  // frames 30, 60, ... 240
  EXPECT_EQ(first.bodies, std::vector<int>(8, 13));
  Churn();
  const Hashes second = PlayYard(5, 1);
  EXPECT_EQ(second.hashes, first.hashes);
}

TEST(StateHash, AnotherInputOrSeedGivesOtherHashes) {
  const Hashes base = PlayYard(5, 1);
  const Hashes steered = PlayYard(5, 0.5f);
  const Hashes reseeded = PlayYard(6, 1);
  ASSERT_EQ(steered.hashes.size(), base.hashes.size());
  EXPECT_NE(steered.hashes.back(), base.hashes.back());
  EXPECT_NE(reseeded.hashes.front(), base.hashes.front());  // the crates were stacked elsewhere
}

TEST(StateHash, IsTheHashOfNothingWithoutBodiesAndMovesWithATenthOfAMillimetre) {
  Engine engine;
  engine.scenes().Register("Empty", [](Scene&) {});
  engine.scenes().Load("Empty");
  engine.scenes().ApplyPendingLoad();
  PhysicsWorld& world = engine.scene().Extension<PhysicsWorld>();
  EXPECT_EQ(world.StateHash().hash, 0u);
  EXPECT_EQ(world.StateHash().bodies, 0u);
  GameObject& box = Box(engine.scene(), "box", {1, 2, 3}, glm::vec3(1));
  box.AddComponent<Rigidbody>([](Rigidbody& body) { body.SetUseGravity(false); });
  engine.RunFrames(1);
  const PhysicsStateHash before = world.StateHash();
  EXPECT_EQ(before.bodies, 1u);
  box.transform().SetPosition({1, 2, 3.00001f});  // below the rounding
  engine.RunFrames(1);
  EXPECT_EQ(world.StateHash().hash, before.hash);
  box.transform().SetPosition({1, 2, 3.0002f});
  engine.RunFrames(1);
  EXPECT_NE(world.StateHash().hash, before.hash);
}

}  // namespace
}  // namespace engine::testing
