#include "audio/Sound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void Sound::Start() {
  const auto* source = GetComponent<engine::AudioSource>();
  const float length = source && source->clip ? source->clip->length() : 0.0f;
  live_.routine = StartRoutine(Kill(length));
}

engine::Routine Sound::Kill(float timeToWait) {
  // Clips play on the real clock, so the object waits real time: a paused or slowed game neither
  // cuts the sound short nor keeps its object forever.
  co_await engine::RealSeconds(timeToWait);
  engine::Destroy(gameObject());
}

}  // namespace game
