// Frame pacing for a real clock: turns the wall time between two draws into whole game frames of
// 1/60 s, so the game runs at the same speed on a 60 Hz, a 144 Hz or an unsynchronised display.
#pragma once

namespace engine {

class Engine;

/// Owned by a frame driver (the desktop window loop, the browser's animation-frame callback).
/// Headless runs and tests do not need it: they tick exactly one frame per step of the virtual
/// clock. Main thread only; it keeps no clock of its own, the driver hands it the elapsed time.
///
/// - A faster display asks more often than frames fall due: Advance returns 0 and the driver
///   draws nothing new (the display keeps showing the last frame).
/// - A slower display, or a stall, makes several frames due at once: Advance returns them, up to
///   maxCatchUpFrames, and drops the rest of the time, so the game never spirals into catching up.
/// - Draw intervals that jitter around the frame length (a 59.9 Hz display, a late vsync) still
///   give one frame a draw: a frame falls due up to `tolerance` seconds early, and the debt is
///   paid back from the next interval, so over time exactly one frame runs per frame length.
class FramePacer {
 public:
  static constexpr long long kNoLimit = -1;

  struct Settings {
    double frameSeconds = 1.0 / 60.0;  ///< length of one game frame; the game assumes 1/60
    int maxCatchUpFrames = 4;          ///< frames run at most for one draw; more than 1
    double tolerance = 0.002;          ///< seconds a frame may fall due early; below frameSeconds
  };

  FramePacer();
  explicit FramePacer(Settings settings);

  /// Adds `wallSeconds`, the wall time since the previous call (negative counts as 0), and
  /// returns how many game frames to run now: 0 to maxCatchUpFrames, and at most `limit` (a
  /// driver that stops after a set number of frames); frames due beyond either are dropped.
  int Advance(double wallSeconds, long long limit = kNoLimit);

  /// Advance, then ticks the frames due on `engine`, each of frameSeconds; all but the last are
  /// run without drawing (Engine::TickUndrawn), so catching up costs no extra draws or swaps.
  /// Returns the frames run; 0 means nothing was drawn.
  int RunDueFrames(Engine& engine, double wallSeconds, long long limit = kNoLimit);

  /// Wall seconds until the next frame falls due (0 when one is due now): how long a driver that
  /// can wait may sleep before asking again.
  double SecondsUntilNextFrame() const;

  /// Game frames handed out so far.
  long long frames() const { return frames_; }
  /// Wall seconds dropped so far because more than maxCatchUpFrames were due at once.
  double droppedSeconds() const { return dropped_; }
  const Settings& settings() const { return settings_; }

 private:
  Settings settings_;
  double pending_ = 0;  // wall time not yet turned into frames; down to -tolerance after an early frame
  long long frames_ = 0;
  double dropped_ = 0;
};

}  // namespace engine
