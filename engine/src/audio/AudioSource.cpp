#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Lifecycle hooks can run while the engine is being torn down; never make a service then.
AudioSystem* ExistingSystem() {
  Engine* engine = Engine::Current();
  return engine ? engine->FindService<AudioSystem>() : nullptr;
}
}  // namespace

void AudioSource::Play() {
  if (!clip || !gameObject().IsLive() || !Engine::Current()) return;
  voice_.id = Engine::Get().Service<AudioSystem>().StartVoice(*this, clip, false, 1, voice_.id);
}

void AudioSource::Stop() {
  if (AudioSystem* system = ExistingSystem()) system->StopVoices(*this, true);
}

bool AudioSource::isPlaying() const {
  AudioSystem* system = ExistingSystem();
  return system && voice_.id != 0 && system->IsVoicePlaying(voice_.id);
}

float AudioSource::time() const {
  AudioSystem* system = ExistingSystem();
  return system && voice_.id != 0 ? system->VoiceTime(voice_.id) : 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
  if (!oneShotClip || !gameObject().IsLive() || !Engine::Current()) return;
  Engine::Get().Service<AudioSystem>().StartVoice(*this, std::move(oneShotClip), true, volumeScale, 0);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (AudioSystem* system = ExistingSystem()) system->ReleaseVoices(*this);
  voice_.id = 0;
}

void AudioSource::Describe(Fields& f) {
  f("clip", clip)("outputAudioMixerGroup", outputAudioMixerGroup)("volume", volume)("pitch", pitch);
  f("loop", loop)("mute", mute)("playOnAwake", playOnAwake)("spatial", spatial);
  f("minDistance", minDistance)("maxDistance", maxDistance);
}

}  // namespace engine
