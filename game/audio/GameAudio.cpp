#include "audio/GameAudio.h"

#include <memory>

#include "audio/ClipSynth.h"
#include "audio/Sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

void RegisterGameAudio() {
  engine::RegisterAudioContent();
  engine::ComponentRegistry::Register<Sound>("Sound");
  if (engine::Assets::Find<engine::AudioMixer>("Main")) return;
  auto mixer = std::make_shared<engine::AudioMixer>("Main");
  mixer->AddGroup("Player");
  mixer->AddGroup("Enemy");
  // The speed bends only the player's engine: its crash, jump and boost keep their own pitch, and
  // a standing racer (pitch 0) does not silence its crash.
  auto engineHum = mixer->AddGroup(kPlayerEngineGroup, "Master/Player");
  mixer->ExposeParameter("RocketPitch", *engineHum, engine::MixerProperty::Pitch);
  engine::Assets::Add("Main", mixer);
  for (const auto& clip : ClipSynth::All()) engine::Assets::Add(clip->name(), clip);
}

}  // namespace game
