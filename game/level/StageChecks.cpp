/*
 * Looks for content that a race could not run with and adds a line of text for each problem to the
 * caller's list. StageToBuild applies the checks to the one track about to be placed, while
 * AddToContentChecks registers a function that applies them to a store of content, choosing by the
 * start of the store's description. Both go through the same helpers, so they word a fault alike.
 * A check returns early where its later steps would need a part that is missing, and otherwise
 * goes on, so one pass can name several problems.
 */
#include "level/StageChecks.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "audio/Sound.h"
#include "core/MainController.h"
#include "core/Player.h"
#include "core/TrackCatalogue.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "level/LevelGenerator.h"
#include "racer/BodyMover.h"
#include "racer/LevelPaths.h"
#include "racer/PlayerControls.h"
#include "racer/RotationBasedOnGround.h"
#include "track/FinishConfetti.h"
#include "track/FinishGates.h"
#include "track/Grinder.h"
#include "track/GrinderWall.h"
#include "track/Level.h"

namespace game {

namespace {

using Problems = std::vector<std::string>;

// A tournament starts with five bots and loses one per won stage, so every track seats five.
constexpr size_t kBotsPerStage = 5;
// Bots and the autopilot pick among a track's recorded drives; fewer than this and every race
// looks the same.
constexpr size_t kMinBotPaths = 3;

// Gives the first component of type T in the store's order, or null when no object has one. The
// store keeps ownership, and inactive objects are searched too.
template <typename T>
T* FindInStore(const engine::ObjectStore& store) {
  for (const auto& object : store.objects())
    if (T* found = object->GetComponent<T>()) return found;
  return nullptr;
}

// The colours the level generator hands out by bot slot, for tracks of up to `slots` bot slots.
void CheckColors(const std::string& what, const LevelGenerator& generator, size_t slots, Problems& problems) {
  // A generator that spawns no bots needs no colours, so its lists may be short. With bots and 6
  // slots, lists of 6 colours and 5 names are reported, since each slot needs both.
  if (generator.addBots && (generator.botColors.size() < slots || generator.botColorNames.size() < slots))
    problems.push_back(what + ": LevelGenerator.botColors and botColorNames need " + std::to_string(slots) +
                       " entries, one per bot spawn slot (they have " +
                       std::to_string(generator.botColors.size()) + " and " +
                       std::to_string(generator.botColorNames.size()) + ")");
}

// The field's name is passed on as the start of each line, so a fault in the racer template can be
// followed back to the generator that names it.
void CheckRacerOf(const std::string& what, const LevelGenerator& generator, Problems& problems) {
  const engine::GameObject* racer = generator.playerMain.Get();
  if (!racer)
    problems.push_back(what + ": LevelGenerator.playerMain names no racer template");
  else
    StageChecks::Racer(what + ": LevelGenerator.playerMain", *racer, problems);
}

// The catalogue's template: its lists (that a template stands behind every track is the reference
// check's).
void CheckCatalogue(const std::string& what, const engine::ObjectStore& store, Problems& problems) {
  const TrackCatalogue* catalogue = FindInStore<TrackCatalogue>(store);
  // This is called for each store the content check visits, so having no catalogue is no problem
  // in itself.
  if (!catalogue) return;
  catalogue->Check(what, problems);
}

void CheckStage(const std::string& what, const engine::ObjectStore& store, Problems& problems) {
  const LevelGenerator* generator = FindInStore<LevelGenerator>(store);
  // A scene without a LevelGenerator builds no stage, so none of the demands below apply to it.
  if (!generator) return;
  if (!FindInStore<MainController>(store))
    problems.push_back(what + ": a scene with a LevelGenerator needs a MainController");
  // A catalogue that is there but broken is named by its own file.
  const auto& templates = engine::content::List().templates;
  if (std::find(templates.begin(), templates.end(), TrackCatalogue::kPath) == templates.end())
    problems.push_back(what + ": no track catalogue at \"" + std::string(TrackCatalogue::kPath) + "\"");
  // The colours must cover the most bot slots any track of the catalogue has.
  size_t slots = 0;
  // The same colours serve whichever track is raced, so the largest count decides: tracks with 5,
  // 7 and 5 slots ask for 7 colours. References without a template and tracks without a Level are
  // skipped here.
  if (const TrackCatalogue* catalogue = TrackCatalogue::Get())
    for (const engine::TemplateRef& ref : catalogue->tracks)
      if (const engine::GameObject* track = ref.Get())
        if (const Level* level = track->GetComponent<Level>())
          slots = std::max(slots, level->botSpawnPoints.size());
  CheckColors(what, *generator, slots, problems);
  CheckRacerOf(what, *generator, problems);
  if (!generator->joystick) problems.push_back(what + ": LevelGenerator.joystick is not set");
  // A scene without a MainController gets this line as well as the one above, as it has no sound
  // template either.
  if (!FindInStore<MainController>(store) || !FindInStore<MainController>(store)->sound)
    problems.push_back(what + ": MainController.sound (the one-shot sound template) is not set");
  else if (const engine::GameObject* sound = FindInStore<MainController>(store)->sound.Get();
           !sound->GetComponent<engine::AudioSource>() || !sound->GetComponent<Sound>())
    problems.push_back(what + ": MainController.sound needs an AudioSource and a Sound");
}

// One spot per racer: five bots and the player, no two on the same spot.
void CheckSpawnPoints(const std::string& what, const Level& level, Problems& problems) {
  // More than five spots are accepted; CheckColors and the count of finish spots in Track grow
  // with them.
  if (level.botSpawnPoints.size() < kBotsPerStage)
    problems.push_back(what + ": Level has " + std::to_string(level.botSpawnPoints.size()) +
                       " bot spawn points; a stage seats " + std::to_string(kBotsPerStage) + " bots");
  std::vector<const engine::GameObject*> taken;
  auto take = [&](const engine::GameObject* spot, const std::string& field) {
    if (!spot) {
      problems.push_back(what + ": " + field + " is empty");
      return;
    }
    // Spots are compared as objects, so this catches one object named in two fields. The player's
    // spot is taken last: if it is also botSpawnPoints[1], the line names Level.playerSpawnPoint.
    if (std::find(taken.begin(), taken.end(), spot) != taken.end())
      problems.push_back(what + ": " + field + " is a spot another racer already starts on");
    taken.push_back(spot);
  };
  for (size_t i = 0; i < level.botSpawnPoints.size(); ++i)
    take(level.botSpawnPoints[i].Get(), "Level.botSpawnPoints[" + std::to_string(i) + "]");
  take(level.playerSpawnPoint.Get(), "Level.playerSpawnPoint");
}

// A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
std::string Number(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// "Track/Hazards/Grinder": the object's names from its root, as references in the files read.
std::string ObjectPath(const engine::GameObject& object) {
  // Grows from the object upwards, each parent's name going in front: "Grinder", then
  // "Hazards/Grinder", then "Track/Hazards/Grinder".
  std::string path = object.name;
  for (const engine::Transform* up = object.transform().parent(); up; up = up->parent())
    path = up->gameObject().name + "/" + path;
  return path;
}

// A grinder that could not release walls, or whose walls could never leave, would either spawn
// nothing or fill the stage: both are content faults, caught here rather than during a race.
void CheckGrinder(const std::string& where, const Grinder& grinder, Problems& problems) {
  auto fail = [&](const char* field, const std::string& problem) {
    problems.push_back(where + ": Grinder." + field + ": " + problem);
  };
  // Written as a negated "above 0" so that NaN is reported too: `interval <= 0` would be false for
  // it and let it pass. The wall's speed is tested the same way.
  if (!(grinder.interval > 0))
    fail("interval", "must be above 0 seconds (it is " + Number(grinder.interval) + ")");
  if (!grinder.spawnPoint) fail("spawnPoint", "is not set");
  if (grinder.maxWalls < 1)
    fail("maxWalls", "must be at least 1 (it is " + std::to_string(grinder.maxWalls) + ")");
  const engine::GameObject* wall = grinder.wall.Get();
  // The tests that follow read the wall's components, so they end here when there is no template.
  if (!wall) {
    fail("wall", "names no wall template");
    return;
  }
  const std::string named = "the template \"" + grinder.wall.path() + "\"";
  const auto* slider = wall->GetComponent<GrinderWall>();
  if (!slider)
    fail("wall", named + " has no GrinderWall on its root");
  else if (!(slider->speed > 0))
    fail("wall",
         named + " has GrinderWall.speed " + Number(slider->speed) + ": its walls never reach the end zone");
  const auto* body = wall->GetComponent<engine::Rigidbody>();
  // One line covers both a missing Rigidbody and one that is not kinematic.
  if (!body || !body->isKinematic()) fail("wall", named + " needs a kinematic Rigidbody on its root");
}

void CheckConfetti(const std::string& where, const FinishConfetti& confetti, Problems& problems) {
  const std::string field = where + ": FinishConfetti.particle_objects";
  const size_t items = confetti.particle_objects.size();
  // The count and the single items are tested separately, so a list that is too short and also has
  // an empty item gets a line for each.
  if (items < size_t(FinishConfetti::kItemsNeeded))
    problems.push_back(field + ": has " + std::to_string(items) + " items; its three pairs need " +
                       std::to_string(FinishConfetti::kItemsNeeded));
  for (size_t i = 0; i < items; ++i)
    if (!confetti.particle_objects[i]) problems.push_back(field + "[" + std::to_string(i) + "]: is empty");
}

// A placed copy of a template (a grinder a track places) is checked where it is placed only for what
// the placement changed: what its template has wrong is named once, by the template's own check.
const engine::GameObject* Counterpart(const engine::GameObject& object) {
  // Climbs from the object to the nearest one that was placed from a template, collecting names on
  // the way, then follows them back down inside that template. For a Saw under an Arm under the
  // placed root, `names` is Saw, Arm; read in reverse, it finds Arm and then Saw. The result is
  // null when nothing on the way up came from a template, or when the template has no child of
  // that name.
  std::vector<std::string> names;
  for (const engine::GameObject* at = &object; at;
       at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr) {
    // Tested before the name is collected, so the placed root's own name is not searched for: the
    // template's root stands for it, even if the placed copy has another name.
    if (!at->templatePath.empty()) {
      const engine::GameObject* counterpart = engine::LoadTemplate(at->templatePath);
      for (auto name = names.rbegin(); counterpart && name != names.rend(); ++name) {
        const engine::Transform* child = counterpart->transform().Find(*name);
        counterpart = child ? &child->gameObject() : nullptr;
      }
      return counterpart;
    }
    names.push_back(at->name);
  }
  return nullptr;
}

// The problems of the track elements on one object, each line starting with `where`.
void ElementProblems(const std::string& where, const engine::GameObject& object, Problems& problems) {
  if (const auto* grinder = object.GetComponent<Grinder>()) CheckGrinder(where, *grinder, problems);
  if (const auto* confetti = object.GetComponent<FinishConfetti>()) CheckConfetti(where, *confetti, problems);
}

// Checks each object that carries a Grinder or a FinishConfetti. With `leaveInherited`, problems
// that the object's template has as well are left out.
void CheckTrackElements(const std::string& what, const engine::ObjectStore& store, bool leaveInherited,
                        Problems& problems) {
  for (const auto& object : store.objects()) {
    if (!object->GetComponent<Grinder>() && !object->GetComponent<FinishConfetti>()) continue;
    // The path is named only for the objects checked: building it for every object of a deep
    // hierarchy would cost the square of its depth.
    Problems own;
    ElementProblems(what + ": " + ObjectPath(*object), *object, own);
    Problems inherited;
    // The counterpart is checked under the placed object's path, not its own, because the lines
    // are compared as whole texts. If the template has interval 0 and the placement sets only
    // maxWalls to 0, both lists hold the interval line and it is dropped, while the maxWalls line
    // remains.
    if (const engine::GameObject* counterpart = leaveInherited ? Counterpart(*object) : nullptr)
      ElementProblems(what + ": " + ObjectPath(*object), *counterpart, inherited);
    for (const std::string& problem : own)
      if (std::find(inherited.begin(), inherited.end(), problem) == inherited.end())
        problems.push_back(problem);
  }
}

}  // namespace

// The racer template: what the race controller, level generator and camera read from every racer.
void StageChecks::Racer(const std::string& where, const engine::GameObject& racer, Problems& problems) {
  // Adds a line for a missing part and lets the checks go on, so a template without three parts
  // gets three lines at once. Component pointers are passed as `present`, null counting as
  // missing.
  auto need = [&](bool present, const char* what) {
    if (!present) problems.push_back(where + ": the racer template needs " + what);
  };
  need(racer.GetComponent<Player>(), "a Player");
  need(racer.GetComponent<BodyMover>(), "a BodyMover");
  need(racer.GetComponent<RotationBasedOnGround>(), "a RotationBasedOnGround");
  need(racer.GetComponent<LevelPaths>(), "a LevelPaths");
  need(racer.GetComponent<engine::Rigidbody>(), "a Rigidbody");
  need(racer.GetComponent<engine::BoxCollider>(), "a BoxCollider");
  need(racer.GetComponent<engine::AudioSource>(), "a sound source (AudioSource)");
  const auto* controls = racer.GetComponent<PlayerControls>();
  need(controls, "a PlayerControls");
  // A missing PlayerControls already has its line from above; its fields can be read only when it
  // is there.
  if (controls) {
    const engine::GameObject* body = controls->playerBody.Get();
    need(body, "PlayerControls.playerBody (the rider figure)");
    if (body)
      need(body->GetComponentInChildren<engine::Renderer>(true),
           "a renderer on the rider figure (it takes the colour)");
    // The template has to carry its controls switched off, or a racer would have them running from
    // the moment it is spawned.
    need(!controls->enabled(), "its PlayerControls disabled until the race starts");
    need(controls->maxRotationAngle > 0, "PlayerControls.maxRotationAngle above 0");
  }
  if (const auto* mover = racer.GetComponent<BodyMover>()) {
    need(mover->defaultSpeed > 0, "BodyMover.defaultSpeed above 0");
    need(bool(mover->rocket), "BodyMover.rocket");
    need(bool(mover->playerBody), "BodyMover.playerBody");
    need(bool(mover->extremeSpeedParticle), "BodyMover.extremeSpeedParticle");
    // Both effects share one line, which appears when either is missing.
    need(mover->rocketEffectMoving && mover->rocketEffectIdle, "both exhaust effects");
  }
}

void StageChecks::Track(const std::string& what, const engine::ObjectStore& store, Problems& problems) {
  // Only a template with a root can be judged as a track; other stores are passed over without a
  // line.
  const auto* made = dynamic_cast<const engine::Template*>(&store);
  if (!made || !made->hasRoot()) return;
  const engine::GameObject& root = made->root();
  const Level* level = root.GetComponent<Level>();
  if (!level) {
    problems.push_back(what + ": a track's root needs a Level");
    return;
  }
  CheckSpawnPoints(what, *level, problems);
  const LevelPaths* paths = root.GetComponent<LevelPaths>();
  // A root without LevelPaths counts as having no paths, so the test below reports it as 0 instead
  // of needing a line of its own.
  const size_t pathCount = paths ? paths->levelPaths.size() : 0;
  if (pathCount < kMinBotPaths)
    problems.push_back(what + ": a track needs at least " + std::to_string(kMinBotPaths) +
                       " recorded bot paths (LevelPaths has " + std::to_string(pathCount) + ")");
  // Two points are the least that make a stretch to drive along; an empty path and a single point
  // are both reported, with their index.
  if (paths)
    for (size_t i = 0; i < paths->levelPaths.size(); ++i)
      if (paths->levelPaths[i].path.size() < 2)
        problems.push_back(what + ": bot path " + std::to_string(i) + " has fewer than 2 points");
  // The finish the racers and the camera look up by tag: active, with its line's renderer.
  const engine::GameObject* finish = nullptr;
  // The first active match in the store's order is the one examined, so a further object with the
  // tag has no influence on the checks below.
  for (const auto& object : store.objects())
    if (object->tag == "Finish" && object->activeInHierarchy()) {
      finish = object.get();
      break;
    }
  if (!finish) {
    problems.push_back(what + ": no active object tagged \"Finish\"");
    return;
  }
  if (!finish->GetComponent<engine::MeshRenderer>())
    problems.push_back(what + ": the \"Finish\" object needs a mesh renderer (the line)");
  const FinishGates* gates = finish->GetComponent<FinishGates>();
  // The finish spots and camera points belong to the gates, so nothing is left to test without
  // them.
  if (!gates) {
    problems.push_back(what + ": the \"Finish\" object needs FinishGates");
    return;
  }
  // Room for each bot slot and the player: five slots need 6 finish spots, seven need 8. A track
  // with only 3 slots, already reported by CheckSpawnPoints, is still held to 6.
  const size_t racers = std::max(level->botSpawnPoints.size(), kBotsPerStage) + 1;
  if (gates->finishSpots.size() < racers)
    problems.push_back(what + ": FinishGates has " + std::to_string(gates->finishSpots.size()) +
                       " finish spots for " + std::to_string(racers) + " racers");
  for (size_t i = 0; i < gates->finishSpots.size(); ++i)
    if (!gates->finishSpots[i])
      problems.push_back(what + ": FinishGates.finishSpots[" + std::to_string(i) + "] is empty");
  // The camera needs a point to go to at the finish, so an empty list is a fault; the single
  // points are not examined.
  if (gates->cameraPoints.empty()) problems.push_back(what + ": FinishGates needs at least one camera point");
}

// Gathers the problems of a generator's settings and one track before that track is placed; an
// empty result means the stage may be built.
StageChecks::Problems StageChecks::StageToBuild(const LevelGenerator& generator,
                                                const engine::GameObject& track) {
  Problems problems;
  const std::string what = "template " + engine::Engine::Get().templates().PathOf(&track);
  const Level* level = track.GetComponent<Level>();
  // A track without a Level counts as 0 slots here, which keeps the colour check quiet; Track
  // names the missing Level.
  CheckColors("the stage", generator, level ? level->botSpawnPoints.size() : 0, problems);
  CheckRacerOf("the stage", generator, problems);
  Track(what, track.store(), problems);
  // Inherited problems are kept: the templates of placed grinders get no check of their own here,
  // so leaving them out would hide a fault that affects this stage.
  CheckTrackElements(what, track.store(), /*leaveInherited=*/false, problems);
  return problems;
}

void StageChecks::AddToContentChecks() {
  static bool added = false;
  // std::exchange returns the old value: the first call gets false and goes on, later ones get
  // true and return. Without it, repeated calls would register the check again and double its
  // lines.
  if (std::exchange(added, true)) return;
  engine::content::AddCheck(
      [](const std::string& what, const engine::ObjectStore& store, Problems& problems) {
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        if (what.rfind("scene ", 0) == 0) CheckStage(what, store, problems);
        // "template " is nine characters long, so substr(9) leaves the resource path that the
        // catalogue knows its tracks by.
        if (what.rfind("template ", 0) == 0 && TrackCatalogue::IsTrack(what.substr(9)))
          Track(what, store, problems);
        // The last two checks run on scenes and templates alike; each looks for its own components
        // and adds nothing where there are none.
        CheckCatalogue(what, store, problems);
        CheckTrackElements(what, store, /*leaveInherited=*/true, problems);
      });
}

}  // namespace game
