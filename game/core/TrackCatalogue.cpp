/*
 * Picks the tracks of a level from the content's catalogue, finds a track by number, name or path,
 * and checks the lists for mistakes. The static queries start from Get and treat a missing
 * catalogue as an empty one. LevelTracks builds on LevelTrackPaths, so both follow the same choice
 * between a fixed list and a random draw. Check reports problems and changes nothing.
 */
#include "core/TrackCatalogue.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"

namespace game {

namespace {

bool Lists(const std::vector<engine::TemplateRef>& refs, const std::string& path) {
  return std::any_of(refs.begin(), refs.end(),
                     [&](const engine::TemplateRef& ref) { return ref.path() == path; });
}

// "Levels/World1/World1_Level7" is named "World1_Level7".
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

void TrackCatalogue::TrackList::Describe(engine::Fields& f) { f("tracks", tracks); }

void TrackCatalogue::Describe(engine::Fields& f) {
  f("tracks", tracks)("fixedLevels", fixedLevels)("stagePools", stagePools);
}

// Problems are appended, so one list can gather those of several components; a consistent
// catalogue adds nothing.
void TrackCatalogue::Check(const std::string& where, std::vector<std::string>& problems) const {
  const std::string at = where + ": TrackCatalogue.";
  if (stagePools.empty()) problems.push_back(at + "stagePools: a level needs at least one stage");
  for (size_t stage = 0; stage < stagePools.size(); ++stage)
    if (stagePools[stage].tracks.empty())
      problems.push_back(at + "stagePools[" + std::to_string(stage) + "]: is empty");
  // With three stage pools, a fixed level 1 that lists two tracks is reported as "fixedLevels[1]:
  // has 2 tracks for 3 stages".
  for (size_t level = 0; level < fixedLevels.size(); ++level)
    if (fixedLevels[level].tracks.size() != stagePools.size())
      problems.push_back(at + "fixedLevels[" + std::to_string(level) + "]: has " +
                         std::to_string(fixedLevels[level].tracks.size()) + " tracks for " +
                         std::to_string(stagePools.size()) + " stages");
  auto listed = [&](const char* field, const std::vector<TrackList>& lists) {
    for (size_t i = 0; i < lists.size(); ++i)
      for (const engine::TemplateRef& track : lists[i].tracks)
        if (!Lists(tracks, track.path()))
          problems.push_back(at + field + "[" + std::to_string(i) + "]: \"" + track.path() +
                             "\" is not one of its tracks");
  };
  listed("fixedLevels", fixedLevels);
  listed("stagePools", stagePools);
}

const TrackCatalogue* TrackCatalogue::Get() {
  const engine::GameObject* root = engine::LoadTemplate(kPath);
  return root ? root->GetComponent<TrackCatalogue>() : nullptr;
}

int TrackCatalogue::StageCount() {
  const TrackCatalogue* catalogue = Get();
  return catalogue ? int(catalogue->stagePools.size()) : 0;
}

std::vector<std::string> TrackCatalogue::LevelTrackPaths(int level) {
  std::vector<std::string> paths;
  const TrackCatalogue* catalogue = Get();
  if (!catalogue) return paths;
  // With five fixed levels, 4 takes the last list, while 5 and -1 fall through to the draw. Ruling
  // out negative numbers first keeps the cast to size_t in range.
  if (level >= 0 && level < int(catalogue->fixedLevels.size())) {
    for (const engine::TemplateRef& track : catalogue->fixedLevels[size_t(level)].tracks)
      paths.push_back(track.path());
    return paths;
  }
  // One independent draw per stage pool, stage 0 first.
  for (const TrackList& pool : catalogue->stagePools)
    paths.push_back(pool.tracks[size_t(engine::Random::Range(0, int(pool.tracks.size())))].path());
  return paths;
}

std::vector<engine::GameObject*> TrackCatalogue::LevelTracks(int level) {
  std::vector<engine::GameObject*> loaded;
  // For a drawn level this is a fresh draw: an earlier call of LevelTrackPaths may have named
  // other tracks.
  for (const std::string& path : LevelTrackPaths(level)) loaded.push_back(engine::LoadTemplate(path));
  return loaded;
}

std::string TrackCatalogue::FindTrack(const std::string& name) {
  const TrackCatalogue* catalogue = Get();
  // An empty name has to leave here: all_of is true for no characters, and stoul throws on an
  // empty string.
  if (!catalogue || name.empty()) return "";
  const auto& all = catalogue->tracks;
  if (std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); })) {
    // At most three digits are converted, which keeps stoul from overflowing; "1000" becomes 0 and
    // is refused like "0", while "007" finds the seventh track.
    const size_t number = name.size() < 4 ? std::stoul(name) : 0;
    return number >= 1 && number <= all.size() ? all[number - 1].path() : "";
  }
  for (const engine::TemplateRef& track : all)
    if (track.path() == name || NameOf(track.path()) == name) return track.path();
  return "";
}

bool TrackCatalogue::IsTrack(const std::string& path) {
  const TrackCatalogue* catalogue = Get();
  return catalogue && Lists(catalogue->tracks, path);
}

}  // namespace game
