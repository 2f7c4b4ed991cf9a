/*
 * Builds the mixer with its groups and puts it, together with the synthesised clips, into the
 * asset table.
 */
#include "audio/GameAudio.h"

#include <memory>

#include "audio/ClipSynth.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"

namespace game {

void RegisterGameAudio() {
  // The mixer also marks the work as done, sparing later calls the synthesis.
  if (engine::Assets::Find<engine::AudioMixer>("Main")) return;
  auto mixer = std::make_shared<engine::AudioMixer>("Main");
  auto player = mixer->AddGroup("Player");
  mixer->AddGroup("Enemy");
  mixer->ExposeParameter("RocketPitch", *player, engine::MixerProperty::Pitch);
  engine::Assets::Add("Main", mixer);
  for (const auto& clip : ClipSynth::All()) engine::Assets::Add(clip->name(), clip);
}

}  // namespace game
