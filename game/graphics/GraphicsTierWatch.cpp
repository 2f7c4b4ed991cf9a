/*
 * Passes the stage's start, frames, race events and end on to GraphicsQuality, whose state
 * outlives the stage.
 */
#include "graphics/GraphicsTierWatch.h"

#include "core/RaceEvents.h"
#include "engine/core/Time.h"
#include "graphics/GraphicsQuality.h"

namespace game {

void GraphicsTierWatch::Awake() {
  GraphicsQuality::Apply();
  RaceEvents::Listen<RaceStarting>(*this, [](const RaceStarting&) { GraphicsQuality::RaceStarted(); });
  RaceEvents::Listen<RacerFinished>(*this, [](const RacerFinished& finished) {
    if (!finished.bot) GraphicsQuality::RaceEnded();
  });
}

void GraphicsTierWatch::Update() { GraphicsQuality::Frame(engine::Time::State().unscaledTime); }

// Ends the watch when the stage is left during a race; after the player's finish it is a further
// RaceEnded.
void GraphicsTierWatch::OnDestroy() { GraphicsQuality::RaceEnded(); }

}  // namespace game
