// Which tracks make up a level, as the content's track catalogue lists them: a fixed list of tracks
// for each of the first levels, and a pool per stage that every other level draws from.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class GameObject;
}

namespace game {

/// On the root of the template at kPath. Stages are counted from 0, levels too.
class TrackCatalogue final : public engine::Behaviour<TrackCatalogue> {
 public:
  /// The tracks of one level, stage 0 first, or the pool of one stage.
  struct TrackList {
    std::vector<engine::TemplateRef> tracks;
    void Describe(engine::Fields& f);
  };

  /// The resource path of the catalogue.
  static constexpr const char* kPath = "Levels/TrackCatalogue";

  /// Every track of the game, numbered from 1 in this order ("--forced-track 7" is the seventh).
  std::vector<engine::TemplateRef> tracks;
  /// The tracks of levels 0, 1, …; each lists one track per stage.
  std::vector<TrackList> fixedLevels;
  /// Every other level (a higher or a negative number) draws stage k's track from stagePools[k];
  /// there is one pool per stage of a level.
  std::vector<TrackList> stagePools;

  void Describe(engine::Fields& f) override;
  /// The problems of the lists, one line each: no stage, an empty pool, a fixed level of another
  /// number of stages, a level's track that is none of `tracks`.
  void Check(const std::string& where, std::vector<std::string>& problems) const;

  /// The catalogue of the content, or nullptr when kPath holds none (logged once by the loader).
  static const TrackCatalogue* Get();
  /// The number of stages of every level.
  static int StageCount();
  /// The resource paths of the level's tracks, stage 0 first. A fixed level gives its list; any
  /// other draws one track from each stage's pool with the shared random numbers, stage 0 first,
  /// afresh on every call.
  static std::vector<std::string> LevelTrackPaths(int level);
  /// The templates at those paths; an entry is null for a path that holds none.
  static std::vector<engine::GameObject*> LevelTracks(int level);
  /// A track named as a person names one: its number in `tracks` ("7"), its template's name
  /// ("World1_Level7") or its resource path; "" when the catalogue has no such track.
  static std::string FindTrack(const std::string& name);
  /// True for a resource path of one of the catalogue's tracks.
  static bool IsTrack(const std::string& path);
};

}  // namespace game
