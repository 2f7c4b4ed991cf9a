/*
 * Records the player's racer during a race and replays the best stored run beside it. Two race
 * events drive it: RaceStarting resets the live state, loads the stored run and builds the rider,
 * and RacerFinished ends the recording and saves it when it is faster. Between them LateUpdate
 * poses the rider and appends the player's position and heading. Playback goes by the count of
 * updates, not by the clock, while runs are compared by time.
 */
#include "ghost/BestRunGhost.h"

#include <algorithm>
#include <cmath>

#include "boot/BootSettings.h"
#include "core/RaceEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "ghost/GhostFile.h"
#include "ghost/GhostSettings.h"
#include "level/LevelGenerator.h"

namespace game {

namespace {

// Takes and returns seconds, rounded to three decimals: 12.34567 becomes 12.346.
double Milliseconds(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

bool HasRenderers(const engine::GameObject& object) {
  return object.GetComponentInChildren<engine::MeshRenderer>() != nullptr;
}

// A copy of `source`'s active meshes under `parent`, each part in the ghost's colour: no
// behaviour, no collider, no sound, nothing a rule or the standings could find.
void CopyLook(const engine::GameObject& source, engine::Transform& parent, const glm::vec3& tint, float fade,
              float opacity) {
  for (const engine::Transform* child : source.transform().children()) {
    const engine::GameObject& part = child->gameObject();
    // Skipping a part drops its whole subtree, so an inactive parent hides its children too, and
    // branches without a renderer leave no empty objects.
    if (!part.activeSelf() || !HasRenderers(part)) continue;
    engine::GameObject& copy = engine::CreateObject(part.name, &parent);
    copy.transform().SetLocalPosition(child->localPosition());
    copy.transform().SetLocalRotation(child->localRotation());
    copy.transform().SetLocalScale(child->localScale());
    const auto* renderer = part.GetComponent<engine::MeshRenderer>();
    // A part that draws nothing itself still gets its copy, since its transform places the
    // children below it.
    if (renderer && renderer->enabled() && renderer->mesh()) {
      // At fade 0.5 a channel of 0.2 with a tint of 0.7 ends at 0.45.
      const glm::vec3 lit = glm::mix(glm::vec3(renderer->drawColor()), tint, fade);
      copy.AddComponent<engine::MeshRenderer>([&](engine::MeshRenderer& own) {
        own.SetMesh(renderer->mesh());
        own.SetSharedMaterial(engine::Material::Create(glm::vec4(lit, opacity)));
      });
    }
    CopyLook(part, copy.transform(), tint, fade, opacity);
  }
}

void Pose(engine::GameObject& object, const GhostFrame& frame) {
  object.transform().SetPositionAndRotation(frame.position,
                                            glm::quat(glm::radians(glm::vec3(0, frame.heading, 0))));
}

}  // namespace

void BestRunGhost::Describe(engine::Fields& f) { f("tint", tint)("fade", fade)("opacity", opacity); }

void BestRunGhost::Awake() {
  RaceEvents::Listen<RaceStarting>(*this, [this](const RaceStarting&) { StartRace(); });
  RaceEvents::Listen<RacerFinished>(*this, [this](const RacerFinished& finished) {
    // Bots finish through the same event and must not end the player's recording. A null finish
    // means the player was beaten.
    if (!finished.bot) PlayerFinished(finished.finish != nullptr);
  });
}

void BestRunGhost::StartRace() {
  if (!GhostSettings::Enabled()) return;
  LevelGenerator* generator = LevelGenerator::levelGenerator();
  engine::GameObject* player = generator ? generator->playerObject.Get() : nullptr;
  if (!player) return;
  Live& live = live_;
  live.player = player;
  live.track = generator->currentLevelPath();
  // The digest ties the run to the track file as it is now; GhostFile::Load refuses a run with
  // another one.
  live.digest = GhostFile::TrackDigest(live.track);
  live.startTime = engine::Time::State().time;
  live.frames.clear();
  live.frame = 0;
  live.recording = true;
  live.best = GhostFile::Load(live.track, live.digest);
  // Recording is already switched on, so a first race on a track is recorded without a rider.
  if (!live.best) return;
  BringOutRider(*player);
  engine::trace::Write("ghost_shown", {{"track", live.track}, {"time", live.best->time}});
}

void BestRunGhost::BringOutRider(const engine::GameObject& racer) {
  engine::GameObject& rider = engine::CreateObject("Ghost");
  CopyLook(racer, rider.transform(), tint, fade, opacity);
  Pose(rider, live_.best->frames.front());
  live_.rider = &rider;
}

void BestRunGhost::LateUpdate() {
  Live& live = live_;
  // A run of three frames shows 0, 1, 2 and then stays on 2. The subtraction needs at least one
  // frame, which GhostRun::FromText ensures for a loaded run.
  if (engine::GameObject* rider = live.rider.Get())
    Pose(*rider, live.best->frames[std::min(live.frame, live.best->frames.size() - 1)]);
  if (live.recording) {
    if (const engine::GameObject* player = live.player.Get()) {
      const engine::Transform& at = player->transform();
      live.frames.push_back({at.position(), at.eulerAngles().y});
    }
    // Longer than any run worth keeping: stop holding it in memory.
    if (live.frames.size() > GhostRun::kMaxFrames) live.recording = false;
  }
  if (live.rider || live.recording) ++live.frame;
}

void BestRunGhost::PlayerFinished(bool throughTheFinish) {
  Live& live = live_;
  // Also the way out for a run that grew past kMaxFrames: LateUpdate stopped its recording, so it
  // is not saved.
  if (!live.recording) return;
  live.recording = false;
  // Beaten (every bot in while the player was far behind) is no finished run.
  if (!throughTheFinish || live.frames.empty()) return;
  // To the millisecond, so that the clock's rounding never makes an equal run a better one.
  const double time = Milliseconds(engine::Time::State().time - live.startTime);
  // An equal time keeps the stored run.
  if (live.best && live.best->time <= time) return;
  GhostRun run{.track = live.track,
               .digest = live.digest,
               .game = boot::BootSettings::AppVersion(),
               .time = time,
               .frames = std::move(live.frames)};
  // A moved-from vector has no promised contents, so it is emptied explicitly.
  live.frames.clear();
  if (!GhostFile::Save(run)) return;
  engine::trace::Write("ghost_saved",
                       {{"track", run.track}, {"time", run.time}, {"frames", run.frames.size()}});
}

}  // namespace game
