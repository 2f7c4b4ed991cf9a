/*
 * Multiplies volume and pitch from a group up to its root, counting negatives as 0, so one silent
 * ancestor silences everything below it.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>

namespace engine {

// Members initialise in declaration order: path_ needs name_ set and parent not yet moved into
// parent_.
AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)),
      path_(parent ? parent->path() + "/" + name_ : name_),
      parent_(std::move(parent)) {}

float AudioMixerGroup::EffectiveVolume() const {
  float product = 1;
  for (const AudioMixerGroup* group = this; group; group = group->parent())
    product *= std::max(0.0f, group->volume);
  return product;
}

float AudioMixerGroup::EffectivePitch() const {
  float product = 1;
  for (const AudioMixerGroup* group = this; group; group = group->parent())
    product *= std::max(0.0f, group->pitch);
  return product;
}

}  // namespace engine
