/*
 * Keeps a tree of mixer groups in a flat list and lets named parameters drive their volume or
 * pitch. The list starts with the Master root, and a group can be added only under a parent
 * already present, so parents precede their children. Lookups match the tail of a group's path. A
 * parameter must be exposed before SetFloat, GetFloat or ClearFloat can reach it; until then they
 * return false.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
constexpr float kSilentDecibels = -80;
constexpr float kMaxDecibels = 20;

// Matches whole trailing path segments: "Music/Drums" fits "Master/Music/Drums" because the
// character before it is a slash, while "ums" is refused since an "r" precedes it.
bool PathMatches(const std::string& path, const std::string& subPath) {
  if (subPath.empty() || subPath.size() > path.size()) return false;
  if (path == subPath) return true;
  const size_t start = path.size() - subPath.size();
  // Equal strings have returned already, so a subPath as long as path fails the compare and
  // path[start - 1] is not read at start 0.
  return path.compare(start, subPath.size(), subPath) == 0 && path[start - 1] == '/';
}

float ToDecibels(float gain) {
  return gain <= 0 ? kSilentDecibels : std::max(kSilentDecibels, 20 * std::log10(gain));
}
// A gain of 0.5 is about -6 dB and 20 dB is a gain of 10, the cap. The floor maps back to exactly
// 0, so silence survives a round trip.
float FromDecibels(float decibels) {
  if (decibels <= kSilentDecibels) return 0;
  return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20);
}
}  // namespace

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

// The parent may be given by a partial path; the first match in order of addition is used. Slashes
// are barred from names because they separate path segments.
std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name,
                                                      const std::string& parentPath) {
  if (name.empty() || name.find('/') != std::string::npos)
    throw std::invalid_argument("AudioMixer " + name_ + ": bad group name \"" + name + "\"");
  std::shared_ptr<AudioMixerGroup> parent = FindGroup(parentPath);
  if (!parent)
    throw std::invalid_argument("AudioMixer " + name_ + ": no parent group \"" + parentPath + "\"");
  const std::string path = parent->path() + "/" + name;
  if (std::any_of(groups_.begin(), groups_.end(), [&](const auto& g) { return g->path() == path; }))
    throw std::invalid_argument("AudioMixer " + name_ + ": group \"" + path + "\" exists");
  groups_.push_back(std::make_shared<AudioMixerGroup>(name, parent));
  return groups_.back();
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(
    const std::string& subPath) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> found;
  for (const auto& group : groups_)
    if (PathMatches(group->path(), subPath)) found.push_back(group);
  return found;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& subPath) const {
  for (const auto& group : groups_)
    if (PathMatches(group->path(), subPath)) return group;
  return nullptr;
}

// The group must belong to this mixer: the entry keeps a raw pointer, which stays valid because
// groups_ shares ownership of the group.
void AudioMixer::ExposeParameter(const std::string& parameter, AudioMixerGroup& group,
                                 MixerProperty property) {
  if (std::none_of(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == &group; }))
    throw std::invalid_argument("AudioMixer " + name_ + ": group \"" + group.path() +
                                "\" is not in this mixer");
  Exposed exposed{parameter, &group, property, 0};
  // The default is the group's value at this moment, in the parameter's own unit, ready for
  // ClearFloat to hand back to SetFloat.
  switch (property) {
    case MixerProperty::Volume:
      exposed.defaultValue = group.volume;
      break;
    case MixerProperty::VolumeDecibels:
      exposed.defaultValue = ToDecibels(group.volume);
      break;
    case MixerProperty::Pitch:
      exposed.defaultValue = group.pitch;
      break;
  }
  auto it =
      std::find_if(exposed_.begin(), exposed_.end(), [&](const Exposed& e) { return e.name == parameter; });
  // Exposing a name again replaces the old entry, default included.
  if (it != exposed_.end())
    *it = exposed;
  else
    exposed_.push_back(exposed);
}

const AudioMixer::Exposed* AudioMixer::FindExposed(const std::string& parameter) const {
  for (const Exposed& exposed : exposed_)
    if (exposed.name == parameter) return &exposed;
  return nullptr;
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
  const Exposed* exposed = FindExposed(parameter);
  if (!exposed) return false;
  // NaN would poison every source of the group; treat it as silence/stillness rather than spread it.
  if (std::isnan(value)) value = exposed->property == MixerProperty::VolumeDecibels ? kSilentDecibels : 0;
  // Negative volume and pitch become 0. Only the decibel form has an upper limit.
  switch (exposed->property) {
    case MixerProperty::Volume:
      exposed->group->volume = std::max(0.0f, value);
      break;
    case MixerProperty::VolumeDecibels:
      exposed->group->volume = FromDecibels(value);
      break;
    case MixerProperty::Pitch:
      exposed->group->pitch = std::max(0.0f, value);
      break;
  }
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
  const Exposed* exposed = FindExposed(parameter);
  if (!exposed) return false;
  switch (exposed->property) {
    case MixerProperty::Volume:
      value = exposed->group->volume;
      break;
    case MixerProperty::VolumeDecibels:
      value = ToDecibels(exposed->group->volume);
      break;
    case MixerProperty::Pitch:
      value = exposed->group->pitch;
      break;
  }
  return true;
}

// Goes through SetFloat so the default gets the same conversion and clamping as any other value.
bool AudioMixer::ClearFloat(const std::string& parameter) {
  const Exposed* exposed = FindExposed(parameter);
  return exposed && SetFloat(parameter, exposed->defaultValue);
}

}  // namespace engine
