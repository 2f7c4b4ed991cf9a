/*
 * Adds and removes the listener as it is enabled and disabled, looking the service up gently on
 * the way out.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::OnEnable() { Engine::Get().Service<AudioSystem>().AddListener(*this); }

void AudioListener::OnDisable() {
  if (Engine* engine = Engine::Current())
    if (AudioSystem* system = engine->FindService<AudioSystem>()) system->RemoveListener(*this);
}

}  // namespace engine
