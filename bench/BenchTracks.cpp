/*
 * Supplies the race benchmarks with tracks. The shipped ones are judged by their template files
 * alone: file size for the largest, a text count of hazard names for the busiest. The stress track
 * is made by editing JSON: BuildStress reads the kBusiestTrack file, adds scenery and shuttling
 * walls to its first object, and has the content reader turn the result into a template. Its walls
 * name the BenchShuttle component, so RegisterStressTrack registers that type along with the
 * builder, and a current engine must exist by then.
 */
#include "BenchTracks.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace bench {

namespace {

namespace fs = std::filesystem;
using engine::Json;

// A hazard is in a track file as one of its components or as a placed hazard template.
constexpr const char* kHazardWords[] = {"\"Grinder\"",          "\"MovingWall\"", "\"MovingSideways\"",
                                        "\"MovingVertically\"", "\"Rotating\"",   "\"Hazards/"};

std::vector<std::string> World1Tracks() {
  std::vector<std::string> tracks;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  for (const std::string& path : engine::content::List().templates)
    if (path.rfind("Levels/World1/", 0) == 0) tracks.push_back(path);
  return tracks;
}

// Each search resumes after the last match, so matches never overlap; `word` must not be empty, or
// the search would not advance.
size_t Occurrences(const std::string& text, const std::string& word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
  return count;
}

// A wall that shuttles across the road on a kinematic body, as the sliding hazards will: moved
// through the physics engine every step, so racers' triggers see it.
class BenchShuttle final : public engine::Behaviour<BenchShuttle> {
 public:
  float amplitude = 4;  ///< world units either side of where the wall was placed
  float period = 3;     ///< seconds for a full back-and-forth
  float phase = 0;      ///< radians

  // MovingWalls writes these same names as JSON keys, so the two must change together.
  void Describe(engine::Fields& f) override { f("amplitude", amplitude)("period", period)("phase", phase); }
  void Start() override {
    home_ = transform().position();
    body_ = GetComponent<engine::Rigidbody>();
  }
  void FixedUpdate() override {
    if (!body_) return;
    time_ += engine::Time::deltaTime();
    // A sine over one period: with amplitude 4.2, period 2.5 and phase 0, x reaches 4.2 after
    // 0.625 s and is back at 0 after 1.25 s.
    const float x = amplitude * std::sin(6.2831853f * time_ / period + phase);
    // The offset is added to the starting position, not the current one, so errors don't build up
    // from step to step.
    body_->MovePosition(home_ + glm::vec3(x, 0, 0));
  }

 private:
  glm::vec3 home_{0};
  engine::Rigidbody* body_ = nullptr;
  float time_ = 0;
};

Json Mesh(const char* mesh, const char* material) {
  return Json{{"MeshRenderer", Json{{"mesh", mesh}, {"material", material}}}};
}

Json Object(const std::string& name, glm::vec3 position, glm::vec3 scale, Json components) {
  return Json{{"name", name},
              {"position", Json::array({position.x, position.y, position.z})},
              {"scale", Json::array({scale.x, scale.y, scale.z})},
              {"components", std::move(components)}};
}

// A fixed little generator, so every run builds the same scenery.
struct Lcg {
  uint32_t state = 12345;
  float Next() {
    // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus.
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at least 0
    // and below 1.
    return float(state >> 8) / float(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// The pointer leads into the object's "children" array, so adding to that array may invalidate it.
// Null when no child has the name.
Json* FindChild(Json& object, const std::string& name) {
  for (Json& child : object["children"])
    if (child.value("name", "") == name) return &child;
  return nullptr;
}

// Scenery of the redesigned tracks: trees, rocks, posts and houses on both sides, near and far.
void AddScenery(Json& scenery, float length) {
  Lcg random;
  int made = 0;
  // A length of 640 gives 107 rows, 214 pieces, well below the cap; the cap only bites on much
  // longer tracks.
  for (float z = -10; z < length + 40 && made < 420; z += 6.5f) {
    for (int side = -1; side <= 1; side += 2) {
      const float x = float(side) * random.Range(9, 40);
      switch (made % 5) {
        case 0:
        case 1: {  // a tree: trunk and crown
          const float h = random.Range(1.6f, 3.2f);
          // For a mesh one unit high and centred on its origin, the foot stands at -8.5 whatever
          // the height: h = 2 puts the centre at -7.5.
          scenery.push_back(Object("Trunk", {x, -8.5f + h * 0.5f, z}, {0.7f, h, 0.7f},
                                   Json::array({Mesh("Cylinder", "tree_trunk")})));
          scenery.push_back(Object("Leaves", {x, -8.5f + h + 1.2f, z}, glm::vec3(random.Range(2.2f, 3.4f)),
                                   Json::array({Mesh("Sphere", "tree_leaves")})));
          break;
        }
        case 2:
          // The three sizes are drawn inside a braced list, which C++ evaluates left to right, so
          // their order is fixed.
          scenery.push_back(Object("Rock", {x, -8.2f, z},
                                   {random.Range(1.5f, 4), random.Range(1, 2.5f), random.Range(1.5f, 4)},
                                   Json::array({Mesh("Sphere", "rock")})));
          break;
        case 3:
          scenery.push_back(Object("Post", {float(side) * 7.6f, 0.4f, z}, {0.35f, 0.8f, 0.35f},
                                   Json::array({Mesh("Cylinder", "kerb_red")})));
          break;
        default:
          scenery.push_back(Object("House", {x * 1.3f, -7, z},
                                   {random.Range(3, 6), random.Range(3, 6), random.Range(3, 6)},
                                   Json::array({Mesh("Box", "wall_dark")})));
          break;
      }
      ++made;
    }
  }
}

// Walls sliding across the road at even intervals, each on its own rhythm.
Json MovingWalls(float length) {
  Json walls = Json::array();
  for (int i = 0; i < kStressMovingWalls; ++i) {
    // The first wall stands at 40 and the last at length - 40; for 640 that is 40 to 600, about
    // 29.5 apart. Dividing by the count less one needs at least two walls.
    const float z = 40 + (length - 80) * float(i) / float(kStressMovingWalls - 1);
    Json wall = Object("MovingWall" + std::to_string(i), {0, 0.6f, z}, {3, 1.2f, 0.6f},
                       Json::array({Mesh("Box", "hazard"), Json{{"BoxCollider", Json{{"isTrigger", true}}}},
                                    Json{{"Rigidbody", Json{{"isKinematic", true}, {"useGravity", false}}}},
                                    Json{{"BenchShuttle", Json{{"amplitude", 4.2f},
                                                               {"period", 2.5f + 0.15f * float(i % 7)},
                                                               {"phase", 0.9f * float(i)}}}}}));
    wall["tag"] = "Wall";
    walls.push_back(std::move(wall));
  }
  return walls;
}

void BuildStress(engine::Template& made) {
  std::ifstream in(engine::content::TemplateFile(kBusiestTrack));
  Json file = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  Json& track = file["objects"][0];
  // Used when the track has no direct child named FinishArea; otherwise that child's z is the
  // length.
  float length = 640;
  for (const Json& child : track["children"])
    if (child.value("name", "") == "FinishArea") length = child["position"][2].get<float>();
  // Must come before the push below, which may move the children this pointer leads to.
  if (Json* scenery = FindChild(track, "Scenery")) AddScenery((*scenery)["children"], length);
  track["children"].push_back(Json{{"name", "Hazards"}, {"children", MovingWalls(length)}});
  // The builder's own empty root stays behind, unused: the file's root becomes the template's.
  std::vector<engine::GameObject*> roots = engine::content::ReadObjects(file, made, kStressTrack);
  made.SetRoot(*roots.front());
}

}  // namespace

std::string LargestTrack() {
  std::string largest;
  uintmax_t size = 0;
  for (const std::string& path : World1Tracks()) {
    const uintmax_t bytes = fs::file_size(engine::content::TemplateFile(path));
    // Strictly greater, so the first of equally large files stays; with no World1 tracks the
    // result is empty.
    if (bytes > size) size = bytes, largest = path;
  }
  return largest;
}

int MovingHazards(const std::string& track) {
  std::ifstream in(engine::content::TemplateFile(track));
  const std::string text(std::istreambuf_iterator<char>(in), {});
  size_t count = 0;
  // The words carry their quotes, so "MovingWall" does not match a longer name such as
  // "MovingWall3", while "Hazards/ has no closing quote and matches any path that begins so.
  for (const char* name : kHazardWords) count += Occurrences(text, name);
  return int(count);
}

std::string BusiestTrack() {
  std::string busiest = kBusiestTrack;
  // Starting from -1 when the default is absent lets even a track with no hazards replace it.
  int most = engine::content::HasTemplate(kBusiestTrack) ? MovingHazards(kBusiestTrack) : -1;
  for (const std::string& path : World1Tracks())
    if (const int hazards = MovingHazards(path); hazards > most) most = hazards, busiest = path;
  return busiest;
}

void RegisterStressTrack() {
  engine::ComponentRegistry::Register<BenchShuttle>("BenchShuttle");
  engine::Engine::Get().templates().Register(kStressTrack, BuildStress);
}

std::string TrackForArg(long arg) {
  if (arg == 0) return BusiestTrack();
  RegisterStressTrack();
  return kStressTrack;
}

}  // namespace bench
