// A tree of mixer groups rooted at "Master", and named float parameters exposed onto group settings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Assets.h"

namespace engine {

/// What an exposed mixer parameter controls on its group.
enum class MixerProperty {
  Volume,          ///< linear gain, >= 0
  VolumeDecibels,  ///< gain in dB (0 = unchanged; -80 or lower = silent); at most +20
  Pitch,           ///< playback-rate factor, >= 0
};

/// A mixer asset, shared by whoever routes sounds into it (`std::shared_ptr<AudioMixer>`).
/// Main thread only.
///
///   auto mixer = std::make_shared<AudioMixer>("Main");
///   auto player = mixer->AddGroup("Player");            // "Master/Player"
///   mixer->ExposeParameter("RocketPitch", *player, MixerProperty::Pitch);
///   source.outputAudioMixerGroup = mixer->FindMatchingGroups("Player").front();
class AudioMixer {
 public:
  /// Makes the mixer with its root group "Master".
  explicit AudioMixer(std::string name = "Mixer");

  const std::string& name() const { return name_; }
  std::shared_ptr<AudioMixerGroup> master() const { return groups_.front(); }
  /// Every group, in the order they were added, "Master" first.
  const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  /// Adds a group under the group at `parentPath` (a full path or anything FindGroup accepts).
  /// Throws std::invalid_argument for an empty name, a name containing '/', an unknown parent or
  /// a sibling of the same name.
  std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name,
                                            const std::string& parentPath = "Master");

  /// Groups whose full path is `subPath` or ends with "/" + `subPath`: "Player", "Master/Player"
  /// and "Master" all work. In the order the groups were added; empty when nothing matches.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& subPath) const;
  /// The first of FindMatchingGroups, or nullptr.
  std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& subPath) const;

  /// Exposes `property` of `group` (throws std::invalid_argument if it is not a group of this mixer) as the
  /// float parameter `parameter`. Re-exposing a name points it at the new target. The group's current value
  /// becomes the parameter's default, which ClearFloat restores.
  void ExposeParameter(const std::string& parameter, AudioMixerGroup& group, MixerProperty property);
  /// Sets an exposed parameter, writing through to its group at once. Negative volumes and
  /// pitches are clamped to 0. False, and nothing changes, for a name that is not exposed.
  bool SetFloat(const std::string& parameter, float value);
  /// Reads an exposed parameter from its group's current setting. False for an unknown name,
  /// leaving `value` untouched.
  bool GetFloat(const std::string& parameter, float& value) const;
  /// Puts the parameter back to its default. False for an unknown name.
  bool ClearFloat(const std::string& parameter);

 private:
  struct Exposed {
    std::string name;
    AudioMixerGroup* group;  // owned by groups_
    MixerProperty property;
    float defaultValue;
  };
  const Exposed* FindExposed(const std::string& parameter) const;

  std::string name_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::vector<Exposed> exposed_;
};

template <>
struct AssetTraits<AudioMixer> {
  static constexpr const char* kKind = "mixer";
};

}  // namespace engine
