// Draw passes that modules add to a frame (UI, particles): the renderer runs them after the 3D view,
// in ascending order, with its GL context current and the viewport set to the whole view. Passes
// before kRenderUi draw into the 3D view's target, which a graphics tier may make smaller than the
// frame (see GraphicsTier); from kRenderUi on they draw into the frame at its full size.
#pragma once

#include <functional>

namespace engine {

enum RenderOrder : int { kRenderParticles = 100, kRenderUi = 200 };

struct ViewSize {
  int width = 0;   ///< pixels
  int height = 0;  ///< pixels
};

class RenderPasses {
 public:
  /// Adds a pass; returns an id for Remove. Passes of equal order run in the order they were added.
  static int Add(int order, std::function<void(const ViewSize&)> draw);
  static void Remove(int id);
  /// Runs every pass (the renderer calls it; never from a pass).
  static void RunAll(const ViewSize& view);
  /// Runs the passes with `fromOrder` <= order < `toOrder`, as RunAll does.
  static void RunRange(const ViewSize& view, int fromOrder, int toOrder);
  /// True once a GL context exists (windowed or offscreen); headless runs draw nothing.
  static bool HasGraphics();
  /// Called by the window or offscreen target: true when its context becomes the one passes draw
  /// into, false when that context goes (or is lost) with every GL object in it.
  static void SetHasGraphics(bool hasGraphics);
  /// Changes each time a context takes over (SetHasGraphics(true)): a window opened after another,
  /// or a browser giving back a WebGL context it took away. A pass that keeps GL objects between
  /// frames notes the serial it made them under; when it differs, those names died with their
  /// context: it forgets them (never deletes them) and makes them again from its own CPU-side data.
  static unsigned ContextSerial();
};

}  // namespace engine
