// Scenes and templates as data: the JSON content format, read into object stores and written back.
//
// A file holds a list of root objects (a template exactly one, its root):
//
//   {"objects": [{
//     "name": "Booster", "id": "pad", "tag": "Boost", "active": true,
//     "position": [0, 0, 12], "rotation": [0, 90, 0], "scale": [4, 0.2, 3],
//     "components": [{"MeshRenderer": {"mesh": "Box", "material": "boost"}},
//                    {"BoxCollider": {"isTrigger": true}}],
//     "children": [{"template": "Effects/Sparks", "position": [0, 1, 0],
//                   "set": {"ParticleSystem": {"rateOverTime": 40}}}]
//   }]}
//
// Objects: "name" (required), optional "id" (references say "#id"), "tag" ("Untagged"), "active"
// (true), local "position", "rotation" (Euler degrees), "scale", "components" in order, "children".
// A component is {"RegisteredName": {fields of its Describe}}; "enabled": false disables it.
// An object with "template" places a copy of that template (a nested template) and may change its
// root's "name", "id", "tag", "active", transform, and root component fields under "set".
// References to objects of the same file are "#id" or a path of names from a root object
// ("Racer/Body/Rider"); paths reach into placed templates too. Templates are named by resource
// path, shared assets by name (Assets.h).
//
// Dumps write only what differs from the defaults, in a fixed order, each number in the shortest
// form that reads back to the same float (rotations as the angles they were read as), so dump, load
// and dump again give the same text. The reader refuses what the dumper could not write back: a
// number out of its field's range ("1e39" for a float), and files past the limits below.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

namespace engine {

class Engine;

namespace content {

/// The folder content is read from: the "assets" option (--assets DIR), else an "assets" folder
/// beside the executable (an installed game), else the source tree's (development builds).
std::string Root();
/// Overrides the folder (tests); "" goes back to the default search.
void SetRoot(const std::string& folder);

/// "Levels/World1/World1_Level7" -> Root() + "/Levels/World1/World1_Level7.json".
std::string TemplateFile(const std::string& resourcePath);
/// "Main" -> Root() + "/scenes/Main.json".
std::string SceneFile(const std::string& sceneName);
bool HasTemplate(const std::string& resourcePath);
bool HasScene(const std::string& sceneName);

/// What the content folder holds: scene names and template resource paths, sorted. Files under
/// "config/" (the SDK's embedded configuration) and names starting with "_" are not content.
struct Listing {
  std::vector<std::string> scenes;
  std::vector<std::string> templates;
};
Listing List();

/// Limits of what one content file may hold or make, far above anything the game ships (a track is
/// about 200 KB and makes about 550 objects, 10 deep); JsonIn.h limits strings, lists and nesting.
constexpr size_t kMaxFileBytes = 8 << 20;
/// Objects a file makes, the copies of the templates it places included.
constexpr size_t kMaxObjects = 100000;
/// Levels of objects, from a root down, placed templates included.
constexpr size_t kMaxObjectDepth = 256;

/// Parses a file with the reader's limits (JsonIn.h); errors name the file and the line. Throws
/// ContentError.
Json ParseFile(const std::string& file);
/// Writes a content file whole: a temporary beside it, flushed to the disk and renamed over it, so
/// an interrupted write leaves the old file or the new one, never a torn one. Throws ContentError.
void WriteFile(const std::string& file, const std::string& text);

/// Reads a template file into a new template; nested templates load through the current engine's
/// registry. Throws ContentError naming the file, object path, component and field.
std::unique_ptr<Template> ReadTemplate(const std::string& resourcePath);
/// Reads a scene file's root objects into `scene`, which is not live yet. Throws ContentError.
void ReadScene(const std::string& sceneName, Scene& scene);
/// Reads the root objects of a parsed file into `store` (what the two above do). `label` names the
/// file in messages. Returns the roots made.
std::vector<GameObject*> ReadObjects(const JsonIn& file, ObjectStore& store, const std::string& label);
std::vector<GameObject*> ReadObjects(const Json& file, ObjectStore& store, const std::string& label);

/// The content format of these root objects and everything below them.
Json Dump(const std::vector<const GameObject*>& roots);
/// A template's root, or every root of a scene.
Json Dump(const ObjectStore& store);
/// The text written to files: two-space indentation, short number lists kept on one line.
std::string Format(const Json& file);

/// True when the two documents mean the same (key order and 3 against 3.0 aside).
bool SameContent(const Json& a, const Json& b);

/// A check of the game's own limits on what a loaded scene or template holds (colour lists long
/// enough, required components). `what` is "scene Main" or "template Levels/World1/World1_Level1";
/// every problem found is one line.
using Check = std::function<void(const std::string& what, const ObjectStore& store,
                                 std::vector<std::string>& problems)>;
void AddCheck(Check check);

/// Loads every scene and template of the content folder with the current engine, runs the checks,
/// and checks that each file is in the form Dump writes. Returns the problems, one line each.
std::vector<std::string> CheckAll();
/// Rewrites every content file in the form Dump writes; returns the files it changed. Files that do
/// not load are left alone, their problems appended to `problems`.
std::vector<std::string> FormatAll(std::vector<std::string>* problems = nullptr);

/// Sets one field of the first component of `type` on the object at `objectPath` of a template
/// (names from its root), e.g. ("Racers/Racer", "Racer", "BodyMover", "defaultSpeed", "14"): tuning
/// without editing files; copies made afterwards carry the value. `value` is JSON text.
/// Throws ContentError.
void Tune(const std::string& resourcePath, const std::string& objectPath, const std::string& type,
          const std::string& field, const std::string& value);
/// Parses and applies "TEMPLATE:OBJECT/PATH:Component.field=VALUE". Throws ContentError.
void Tune(const std::string& assignment);

}  // namespace content

/// Copies a hierarchy into `store` (a template being read, or a scene that is not live yet):
/// components are copied member-wise and references inside the copy point into the copy. No
/// lifecycle call runs.
GameObject& CopyHierarchy(const GameObject& original, ObjectStore& store, Transform* parent);

}  // namespace engine
