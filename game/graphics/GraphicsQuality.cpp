/*
 * Turns the player's graphics choice into the renderer's tier, using one record that lasts for the
 * whole run. Apply sets the starting tier, RaceStarted begins auto's watch, and Frame and
 * RaceEnded pass it costs and the race's end. A tier change from either of those two goes through
 * Take, which sets the tier and reports it.
 */
#include "graphics/GraphicsQuality.h"

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/render/AutoTier.h"
#include "engine/render/FrameCost.h"
#include "engine/render/GraphicsTier.h"
#include "graphics/GraphicsSettings.h"

namespace game {

namespace {

// `applied` is empty until the first Apply, so that call counts as a change whatever the choice
// is. A null `source` stands for the window loop's measurements.
struct Run {
  std::optional<GraphicsChoice> applied;
  engine::AutoTier autoTier;
  engine::FrameCostSource* source = nullptr;
};

Run& TheRun() {
  static Run run;
  return run;
}

engine::FrameCostSource& Source() {
  Run& run = TheRun();
  return run.source ? *run.source : engine::WindowFrameCosts::Get();
}

void Take(const std::optional<engine::TierChange>& change) {
  if (!change) return;
  engine::GraphicsTiers::Set(change->tier);
  // Rounded to two decimals for the log and the trace: 16.6789 becomes 1667.89, then 1668, then
  // 16.68.
  const double p90 = std::round(change->p90Ms * 100.0) / 100.0;
  engine::LogInfo("graphics: ", engine::TierName(change->tier), " (90th percentile of frames ", p90, " ms)");
  engine::trace::Write("graphics_tier", {{"tier", engine::TierName(change->tier)}, {"p90_ms", p90}});
}

engine::GraphicsTier TierOf(GraphicsChoice choice) {
  switch (choice) {
    case GraphicsChoice::Low:
      return engine::GraphicsTier::Low;
    case GraphicsChoice::Medium:
      return engine::GraphicsTier::Medium;
    case GraphicsChoice::High:
    case GraphicsChoice::Auto:
      break;
  }
  return engine::GraphicsTier::High;
}

}  // namespace

void GraphicsQuality::Apply() {
  Run& run = TheRun();
  const GraphicsChoice choice = GraphicsSettings::Current();
  // Without this return, applying an unchanged auto choice would put the tier back to high and
  // drop what the stepper holds.
  if (run.applied == choice) return;
  run.applied = choice;
  run.autoTier = engine::AutoTier(engine::GraphicsTier::High);
  engine::GraphicsTiers::Set(TierOf(choice));
}

void GraphicsQuality::RaceStarted() {
  Run& run = TheRun();
  if (run.applied == GraphicsChoice::Auto) run.autoTier.StartRace();
}

void GraphicsQuality::Frame(double seconds) {
  Run& run = TheRun();
  // Taken before the test for watching, so the source is asked once a game frame, under a fixed
  // choice and between races too.
  const std::optional<double> cost = Source().TakeFrameMs();
  if (!cost || !run.autoTier.watching()) return;
  Take(run.autoTier.AddFrame(*cost, seconds));
}

void GraphicsQuality::RaceEnded() { Take(TheRun().autoTier.EndRace()); }

// The pointer is kept but not owned: the source must outlive its use here, or be replaced first.
void GraphicsQuality::SetFrameCostSource(engine::FrameCostSource* source) { TheRun().source = source; }

// The frame cost source stays as it was set.
void GraphicsQuality::Reset() {
  Run& run = TheRun();
  run.applied.reset();
  run.autoTier = engine::AutoTier(engine::GraphicsTier::High);
  engine::GraphicsTiers::Set(engine::GraphicsTier::High);
}

}  // namespace game
