// The graphics tier of this run: a fixed choice sets the renderer's tier; auto starts high and steps
// it with the frame costs of races, tracing each change as "graphics_tier" {tier, p90_ms}.
#pragma once

namespace engine {
class FrameCostSource;
}

namespace game {

/// Lives for the whole run (the stages come and go); GraphicsTierWatch tells it about races.
class GraphicsQuality {
 public:
  /// Sets the renderer's tier for the current choice. Another choice than the last applied starts
  /// auto afresh at high; the same one again keeps what auto has learnt.
  static void Apply();
  /// The race is on, after its countdown: auto watches its frames.
  static void RaceStarted();
  /// Once a game frame: hands the cost of the frame drawn last, if any, to auto while a race is
  /// watched. `seconds` runs with the game's real time.
  static void Frame(double seconds);
  /// The player's race is over (finished, beaten, or the stage left): auto may step up.
  static void RaceEnded();

  /// Where frame costs come from; nullptr puts the window loop's measurements back. Headless and
  /// screenshot runs have none, so on the virtual clock auto keeps its tier unless a test says so.
  static void SetFrameCostSource(engine::FrameCostSource* source);
  /// Forgets the applied choice and auto's state, and draws at high (tests).
  static void Reset();
};

}  // namespace game
