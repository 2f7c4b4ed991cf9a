// One bus of an audio mixer: a volume and a pitch that apply to every source routed into it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Assets.h"

namespace engine {

class AudioMixer;

/// A group inside an AudioMixer. Sources reference it through `AudioSource::outputAudioMixerGroup`;
/// a group's settings multiply into those of its parent, up to "Master".
class AudioMixerGroup {
 public:
  /// Made by AudioMixer::AddGroup.
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

  const std::string& name() const { return name_; }
  /// Full path from the root, "Master/Player".
  const std::string& path() const { return path_; }
  AudioMixerGroup* parent() const { return parent_.get(); }

  /// Linear gain of the group, >= 0 (1 = unchanged, 0 = silent).
  float volume = 1;
  /// Playback-rate factor of the group, >= 0 (1 = unchanged, 2 = an octave up).
  float pitch = 1;

  /// This group's volume times its ancestors'.
  float EffectiveVolume() const;
  /// This group's pitch times its ancestors'.
  float EffectivePitch() const;

 private:
  std::string name_;
  std::string path_;
  std::shared_ptr<AudioMixerGroup> parent_;  // a child keeps its chain alive for the sources using it
};

template <>
struct AssetTraits<AudioMixerGroup> {
  static constexpr const char* kKind = "mixer group";
};

}  // namespace engine
