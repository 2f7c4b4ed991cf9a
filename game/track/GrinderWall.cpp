#include "track/GrinderWall.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void GrinderWall::Describe(engine::Fields& f) { f("speed", speed); }

void GrinderWall::Update() {
  const glm::vec3 step = transform().forward() * engine::Time::deltaTime() * speed;
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->MovePosition(body->position() + step);
  } else {
    // A wall without a body still slides; only its contacts with static zones are lost.
    transform().SetPosition(transform().position() + step);
  }
}

void GrinderWall::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag(kKillerTag)) engine::Destroy(gameObject());
}

}  // namespace game
