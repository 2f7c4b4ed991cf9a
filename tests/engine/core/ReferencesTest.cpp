/*
 * Checks how ids and Refs behave when their targets are destroyed, unloaded or copied. Destroys
 * and scene loads land at the end of a frame, so the tests step one frame before reading a handle
 * as absent. The copying tests build a Template, instantiate it and compare the copy with the
 * source, both for the references inside it and for its plain values. The last test reaches
 * templates through registered resource paths.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace engine::testing {
namespace {

// Holds a reference of each kind the copy has to remap: to an object, a transform, another
// component and a list of objects. The plain value shows that ordinary fields are copied too.
struct Linker : Behaviour<Linker> {
  Ref<GameObject> target;
  Ref<Transform> part;
  Ref<Linker> peer;
  std::vector<Ref<GameObject>> list;
  int value = 0;
};

class References : public EngineFixture {};

TEST_F(References, StaleIdNeverComesBack) {
  ObjectId id;
  {
    GameObject& object = scene().CreateObject("gone");
    id = object.Id();
    Destroy(object);
    Frames(1);
  }
  EXPECT_FALSE(Object::IsAlive(id));
  GameObject& reuse = scene().CreateObject("new");  // may take the same slot
  // Asked again once a new object exists, because a reused slot must not bring the old id back to
  // life.
  EXPECT_FALSE(Object::IsAlive(id));
  EXPECT_NE(reuse.Id(), id);
}

TEST_F(References, RefReadsAbsentAfterDestroyAndAcrossASceneLoad) {
  Ref<GameObject> object(scene().CreateObject("a"));
  Ref<Linker> component(&object->AddComponent<Linker>());
  ASSERT_TRUE(component);
  // Destroys the component alone; its object must survive without it.
  Destroy(*component);
  Frames(1);
  EXPECT_FALSE(component);
  EXPECT_TRUE(object);
  EXPECT_EQ(object->GetComponent<Linker>(), nullptr);
  engine.scenes().Register("Other", [](Scene&) {});
  engine.scenes().Load("Other");
  Frames(1);
  EXPECT_FALSE(object);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(References, InstantiateRemapsReferencesInsideTheTemplate) {
  Template racer("Racer");
  GameObject& root = racer.root();
  GameObject& rocket = racer.CreateObject("Rocket", &root.transform());
  GameObject& outside = scene().CreateObject("Outside");
  auto& linker = root.AddComponent<Linker>();
  linker.target = &rocket;
  linker.part = &rocket.transform();
  // One entry points inside the template and one outside, so a single list shows both rules: the
  // first is redirected to the copy, the second is left alone.
  linker.list = {Ref<GameObject>(rocket), Ref<GameObject>(outside)};
  linker.value = 7;
  auto& rocketLinker = rocket.AddComponent<Linker>();
  // Points back up at the root's component, so the references form a loop between the two objects.
  rocketLinker.peer = &linker;

  GameObject& copy = Instantiate(racer.root(), {1, 2, 3}, glm::quat(1, 0, 0, 0));
  auto* copied = copy.GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  Transform* copiedRocket = copy.transform().Find("Rocket");
  ASSERT_NE(copiedRocket, nullptr);
  EXPECT_EQ(copied->value, 7);
  EXPECT_EQ(copied->target.Get(), &copiedRocket->gameObject());
  EXPECT_EQ(copied->part.Get(), copiedRocket);
  EXPECT_EQ(copied->list[0].Get(), &copiedRocket->gameObject());
  EXPECT_EQ(copied->list[1].Get(), &outside) << "references outside the template stay";
  // The loop closes within the copy: the copied rocket refers to the copied root's component, not
  // to the template's.
  EXPECT_EQ(copiedRocket->gameObject().GetComponent<Linker>()->peer.Get(), copied);
  EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
  // The template is untouched and independent.
  EXPECT_EQ(linker.target.Get(), &rocket);
  copied->value = 9;
  EXPECT_EQ(linker.value, 7);
}

TEST_F(References, InstantiatedCopyWakesWithItsFinalPose) {
  struct PoseReader : Behaviour<PoseReader> {
    // Stays zero unless Awake runs, which is how the template's own reader is shown never to have
    // woken.
    glm::vec3 seen{0};
    void Awake() override { seen = transform().position(); }
  };
  Template t("T");
  t.root().AddComponent<PoseReader>();
  GameObject& copy = Instantiate(t.root(), {4, 5, 6}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy.GetComponent<PoseReader>()->seen, glm::vec3(4, 5, 6));
  EXPECT_EQ(t.root().GetComponent<PoseReader>()->seen, glm::vec3(0)) << "templates get no lifecycle calls";
}

// A subclass of a concrete component: Behaviour<Speedometer> would copy it as a Speedometer.
struct Speedometer : Behaviour<Speedometer> {
  float maxSpeed = 10;
};
// Inherits Behaviour<Speedometer>, so the copying code it gets knows nothing of boostSpeed.
struct BoostSpeedometer : Speedometer {
  float boostSpeed = 20;
};

TEST_F(References, InstantiateRefusesToCopyASubclassOfAConcreteComponent) {
  Template gauge("Gauge");
  // The component that cannot be copied sits on a child rather than the root, so a refusal must
  // also leave no copied root behind.
  gauge.CreateObject("Needle", &gauge.root().transform()).AddComponent<BoostSpeedometer>();
  const size_t objectsBefore = scene().objects().size();
  try {
    Instantiate(gauge.root());
    FAIL() << "the copy would have lost boostSpeed";
  } catch (const std::logic_error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("BoostSpeedometer"), std::string::npos) << message;
    EXPECT_NE(message.find("Behaviour<engine::testing::(anonymous namespace)::BoostSpeedometer>"),
              std::string::npos)
        << message;
  }
  EXPECT_EQ(scene().objects().size(), objectsBefore) << "nothing half-made is left in the scene";

  // The base component used directly is still copied, with its changed value.
  Template plain("Plain");
  plain.root().AddComponent<Speedometer>().maxSpeed = 12;
  EXPECT_EQ(Instantiate(plain.root()).GetComponent<Speedometer>()->maxSpeed, 12);
}

TEST_F(References, TemplatesByResourcePath) {
  engine.templates().Register("Levels/World1/World1_Level1", [](Template& t) {
    t.root().tag = "Track";
    t.CreateObject("Finish", &t.root().transform()).tag = "Finish";
  });
  GameObject* track = LoadTemplate("Levels/World1/World1_Level1");
  ASSERT_NE(track, nullptr);
  // The root is named after the last segment of the path.
  EXPECT_EQ(track->name, "World1_Level1");
  EXPECT_EQ(track->transform().childCount(), 1u) << "a template reads like an object";
  // Compares addresses: a second load returns the same template object instead of running the
  // builder again.
  EXPECT_EQ(LoadTemplate("Levels/World1/World1_Level1"), track) << "built once";
  EXPECT_EQ(LoadTemplate("Levels/World1/Missing"), nullptr);
  Instantiate(*track);
  EXPECT_NE(FindWithTag("Finish"), nullptr);
}

}  // namespace
}  // namespace engine::testing
