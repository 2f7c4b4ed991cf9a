/*
 * Plays clips through the engine's AudioSystem, which owns the voices; the component keeps just
 * the id of its main voice. Play stores that id, and isPlaying and time ask the system about it,
 * while one shots go untracked. Starting a sound asks the engine for the service, but stopping,
 * querying and teardown look for one that already exists. PlayClipAtPoint builds a temporary
 * object around a source and gives it a lifetime that removes it again.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "OneShotLifetime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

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
  // The old id goes in and the new one replaces it, so isPlaying and time follow the latest Play.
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
  // Passing 0 and dropping the result leaves voice_ alone, so a one shot never changes what
  // isPlaying or time report.
  Engine::Get().Service<AudioSystem>().StartVoice(*this, std::move(oneShotClip), true, volumeScale, 0);
}

Ref<AudioSource> AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const glm::vec3& position,
                                              std::shared_ptr<AudioMixerGroup> group, float volume) {
  if (!clip || !Engine::Current()) return {};
  GameObject& object = Engine::Get().scene().CreateObject("One shot " + clip->name());
  object.transform().SetPosition(position);
  const float groupPitch = group ? group->EffectivePitch() : 1.0f;
  // A slower voice plays longer; one barely moving would never end, and is silent anyway.
  constexpr float kSlowestPitch = 0.1f;
  // A 2 s clip at group pitch 0.5 lives 4 s; at pitch 0 the floor of 0.1 gives 20 s. Must come
  // before the lambda below moves clip and group away.
  const double seconds = double(clip->length()) / std::max(groupPitch, kSlowestPitch);
  AudioSource& source = object.AddComponent<AudioSource>([&](AudioSource& s) {
    s.clip = std::move(clip);
    s.outputAudioMixerGroup = std::move(group);
    s.volume = volume;
    // Play is called explicitly below, so OnEnable must not start the clip as well.
    s.playOnAwake = false;
  });
  source.Play();
  object.AddComponent<OneShotLifetime>().Begin(seconds);
  return source;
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
