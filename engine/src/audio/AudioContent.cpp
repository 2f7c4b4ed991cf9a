/*
 * Registers the audio components by name and lets mixer groups be looked up as assets although
 * they live inside mixers. The two callbacks walk the mixers on every call and keep no list of
 * their own, so they reflect whatever Assets holds then.
 */
#include "engine/audio/AudioContent.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAudioContent() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<AudioListener>("AudioListener");
  Assets::SetProvider<AudioMixerGroup>(
      [](const std::string& name) -> std::shared_ptr<const void> {
        // The first mixer with a match wins, so a name found in two mixers resolves by the order
        // Assets lists them.
        for (const std::string& mixerName : Assets::Names<AudioMixer>())
          if (auto mixer = Assets::Find<AudioMixer>(mixerName))
            if (auto group = mixer->FindGroup(name)) return group;
        return nullptr;
      },
      [] {
        std::vector<std::string> names;
        for (const std::string& mixerName : Assets::Names<AudioMixer>())
          if (auto mixer = Assets::Find<AudioMixer>(mixerName))
            for (const auto& group : mixer->groups()) names.push_back(group->path());
        return names;
      });
}

}  // namespace engine
