// The limits the race places on its content: what a stage reads without checking at run time must
// be there in the data. --check-content runs them over every file; the level generator runs those of
// the stage it is about to build and refuses a stage that fails them.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class ObjectStore;
}  // namespace engine

namespace game {

class LevelGenerator;

class StageChecks {
 public:
  using Problems = std::vector<std::string>;

  /// Adds the checks to the content checks (once): the stage scene's colour lists, racer template,
  /// joystick and sound template; every catalogue track's spawn points, finish, finish spots and bot
  /// paths; the track catalogue; wherever they sit, grinders that can release walls and confetti
  /// with its three pairs. A placed copy's problems that the template it was placed from has too are
  /// left to that template's own line, so a broken shared template is named once.
  static void AddToContentChecks();

  /// The stage the level generator is about to build on `track` (a template): the racer template,
  /// the colours of the track's bot slots, and the track's own limits and elements.
  static Problems StageToBuild(const LevelGenerator& generator, const engine::GameObject& track);

  /// A track template (`what` names it in each line).
  static void Track(const std::string& what, const engine::ObjectStore& track, Problems& problems);
  /// The racer template.
  static void Racer(const std::string& where, const engine::GameObject& racer, Problems& problems);
};

}  // namespace game
