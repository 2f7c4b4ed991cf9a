// A sound played once on an object of its own, made from a one-shot template (an AudioSource, and a
// Sound that removes the object once the clip has played): the race's sounds at their place in
// the world, the interface's flat ones.
#pragma once

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class AudioMixerGroup;
class GameObject;
}  // namespace engine

namespace game {

class OneShotSound {
 public:
  /// Plays `clip` on the AudioSource of `made` (a copy of a one-shot template, already placed),
  /// routed to `group` when there is one (else the template's), and traces "sound" {"clip",
  /// "group": `groupName`}. Nothing when `made` has no AudioSource.
  static void Play(engine::GameObject& made, const std::shared_ptr<engine::AudioClip>& clip,
                   const std::shared_ptr<engine::AudioMixerGroup>& group, const std::string& groupName);
};

}  // namespace game
