#include "audio/GameAudio.h"

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Assets.h"

namespace game {

void RegisterGameAudio() {
  if (engine::Assets::Find<engine::AudioMixer>("Main")) return;
  auto mixer = std::make_shared<engine::AudioMixer>("Main");
  auto player = mixer->AddGroup("Player");
  mixer->AddGroup("Enemy");
  mixer->ExposeParameter("RocketPitch", *player, engine::MixerProperty::Pitch);
  engine::Assets::Add("Main", mixer);

  using engine::SoundSynth;
  engine::Assets::Add("crash", SoundSynth::CrashBurst(11));
  engine::Assets::Add("jump", SoundSynth::JumpWhoosh(12));
  engine::Assets::Add("body_hit", SoundSynth::Thud(13));
  engine::Assets::Add("engine_loop", SoundSynth::EngineLoop(14));
  engine::Assets::Add("click", SoundSynth::UiClick(15));
}

}  // namespace game
