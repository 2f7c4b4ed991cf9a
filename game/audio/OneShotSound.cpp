/*
 * Starts a clip on the AudioSource of an object the caller made, routes it to a mixer group and
 * traces it.
 */
#include "audio/OneShotSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace game {

void OneShotSound::Play(engine::GameObject& made, const std::shared_ptr<engine::AudioClip>& clip,
                        const std::shared_ptr<engine::AudioMixerGroup>& group, const std::string& groupName) {
  auto* source = made.GetComponent<engine::AudioSource>();
  if (!source) return;
  source->clip = clip;
  source->Play();
  if (group) source->outputAudioMixerGroup = group;
  // `groupName` goes only into the trace; the routing depends on `group` alone.
  engine::trace::Write("sound", {{"clip", clip ? clip->name() : ""}, {"group", groupName}});
}

}  // namespace game
