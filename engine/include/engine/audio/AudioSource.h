// A component that plays clips from its object's position, routed through a mixer group.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

/// Plays `clip` at the object's world position (heard from the AudioListener) or, when `spatial`
/// is false, straight to both ears. The effective gain is volume x the group's effective volume,
/// the effective pitch is pitch x the group's effective pitch; changes are heard from the end of
/// the frame they are made in. Playback follows the real (unscaled) clock, so time scale 0 does
/// not pause it.
///
/// Spatial playback needs a mono clip; stereo clips play unpositioned.
/// Copies (Instantiate) take the settings, not the playback.
class AudioSource : public Behaviour<AudioSource> {
 public:
  void Describe(Fields& f) override;
  AudioSource() = default;
  AudioSource(const AudioSource& other) = default;

  std::shared_ptr<AudioClip> clip;
  /// The group this source's sound goes through; nullptr plays straight to the output.
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
  float volume = 1;  ///< linear gain, 0..1
  float pitch = 1;   ///< playback-rate factor, > 0 (2 = twice as fast, an octave up)
  bool loop = false;
  bool mute = false;
  /// Starts `clip` each time the component is enabled (and first when its object wakes).
  bool playOnAwake = true;
  /// Positioned in the world (true) or a flat sound such as UI feedback (false).
  bool spatial = true;
  /// Distance in metres within which a spatial source is heard at full volume; beyond it the
  /// gain falls as minDistance / distance.
  float minDistance = 1;
  /// Distance in metres past which a spatial source gets no quieter.
  float maxDistance = 500;

  /// Starts `clip` from the beginning; restarts it if it was playing. One-shots go on.
  /// Does nothing without a clip or on an object that is not in a running scene.
  void Play();
  /// Stops `clip` and every one-shot of this source.
  void Stop();
  /// True from Play until the clip ends (never, for a looping clip) or Stop. One-shots don't count.
  bool isPlaying() const;
  /// Playback position of `clip` in seconds, 0 when not playing.
  float time() const;
  /// Plays `oneShotClip` once over whatever this source is playing, at volume x `volumeScale`,
  /// with this source's position, pitch and group. It stops with the source.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1);

  /// Plays `clip` once at `position` (world space, metres) through `group` (nullptr: straight to
  /// the output) at `volume`, from an object made for it in the active scene, named "One shot " +
  /// the clip's name: a spatial source with the defaults above otherwise. The object is removed once
  /// the clip has played, counted in real time: its length divided by the effective pitch when it
  /// starts (1 x the group's, at least 0.1), so a time scale of 0 or 0.5 neither keeps it alive nor
  /// cuts it short, and a silenced group does not keep it forever. It goes with its scene too,
  /// which stops the sound. Returns the source, to change it in the same frame (the lifetime stays
  /// as computed); empty, and nothing made, without a clip or a running engine.
  static Ref<AudioSource> PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const glm::vec3& position,
                                          std::shared_ptr<AudioMixerGroup> group = nullptr, float volume = 1);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The audio system's id of this source's main voice, 0 for none (engine use).
  int voiceId() const { return voice_.id; }

 private:
  // Copying a component must not share its voice; the copy starts silent.
  struct VoiceSlot {
    int id = 0;
    VoiceSlot() = default;
    VoiceSlot(const VoiceSlot&) {}
    VoiceSlot& operator=(const VoiceSlot&) { return *this; }
  };
  VoiceSlot voice_;
};

}  // namespace engine
