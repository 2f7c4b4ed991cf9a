// Reading the content format: objects, placed templates, components and their fields, then the
// references between them once every object of the file exists.
#include "ContentReader.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "ContentFiles.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine::content {

// The target may stand further down the file, so the reference waits for ResolveAll. Where() is
// taken now because the reader will have moved on by then.
void ContentReader::ResolveLater(const std::string& reference, const char* wanted,
                                 std::function<bool(GameObject&)> assign) {
  pending_.push_back({reference, wanted, std::move(assign), Where()});
}

// Gives a nested record a visitor of its own, so its keys are checked against its own fields and
// not those of the component around it.
void ContentReader::ReadRecord(const JsonIn& json, const std::function<void(Fields&)>& describe) {
  FieldsReader visitor(json, *this);
  describe(visitor);
  visitor.CheckAllUsed();
}

void ContentReader::CheckTemplate(const std::string& path) {
  Engine* engine = Engine::Current();
  // A running engine answers from its registered templates; without one the file on disk decides.
  if (!(engine ? engine->templates().IsRegistered(path) : HasTemplate(path)))
    Fail("no template at \"" + path + "\" (looked for " + TemplateFile(path) + ")");
}

// For a component field this gives "file: Ship/Engine: Light.range: ", with each part left out
// when unset. Outside a component only the innermost field is named, as in "file: Ship: position:
// ".
std::string ContentReader::Where() const {
  std::string where = label_ + ": ";
  if (!objectPath_.empty()) {
    for (size_t i = 0; i < objectPath_.size(); ++i) where += (i ? "/" : "") + objectPath_[i];
    where += ": ";
  }
  if (!component_.empty()) {
    where += component_;
    for (const char* field : fieldPath_) where += std::string(".") + field;
    where += ": ";
  } else if (!fieldPath_.empty()) {
    where += std::string(fieldPath_.back()) + ": ";
  }
  return where;
}

// Creates all objects first and resolves references last, so they may point forward or backward in
// the file. The roots are kept because a reference by path starts its search there.
std::vector<GameObject*> ContentReader::ReadRoots(const JsonIn& file, ObjectStore& store) {
  if (!file.is_object()) Fail("expected {\"objects\": [...]}");
  for (size_t i = 0; i < file.size(); ++i)
    if (file.key(i) != "objects")
      Fail("unknown key \"" + std::string(file.key(i)) + "\" (a file holds \"objects\")");
  const JsonIn* objects = file.find("objects");
  if (!objects || !objects->is_array()) Fail("expected {\"objects\": [...]}");
  for (size_t i = 0; i < objects->size(); ++i) roots_.push_back(&ReadObject((*objects)[i], store, nullptr));
  ResolveAll();
  return roots_;
}

GameObject& ContentReader::ReadObject(const JsonIn& json, ObjectStore& store, Transform* parent) {
  if (!json.is_object()) Fail("expected an object, found " + json.dump());
  GameObject& object =
      json.contains("template") ? PlaceTemplate(json, store, parent) : MakeObject(json, store, parent);
  // Removes the name that MakeObject or PlaceTemplate pushed; they leave it there so that errors
  // in the object's contents can name it. After an error the path is not restored, and the reader
  // must not be used again.
  objectPath_.pop_back();
  return object;
}

GameObject& ContentReader::MakeObject(const JsonIn& json, ObjectStore& store, Transform* parent) {
  const JsonIn* name = json.find("name");
  if (!name || !name->is_string()) Fail("an object needs a \"name\" (a string)");
  // Checked before creating, so the limit is never passed. It also bounds the recursion into
  // children, since each level adds a name to objectPath_.
  CheckRoomFor(store, 1, 1);
  GameObject& object = store.CreateObject(std::string(name->string()), parent);
  objectPath_.push_back(object.name);
  if (json.contains("set")) Fail("\"set\" changes a placed template; this object places none");
  ReadCommon(json, object);
  if (const JsonIn* components = json.find("components")) {
    if (!components->is_array()) Fail("\"components\" must be a list");
    for (size_t i = 0; i < components->size(); ++i) ReadComponent((*components)[i], object);
  }
  if (const JsonIn* children = json.find("children")) {
    if (!children->is_array()) Fail("\"children\" must be a list");
    for (size_t i = 0; i < children->size(); ++i) ReadObject((*children)[i], store, &object.transform());
  }
  return object;
}

GameObject& ContentReader::PlaceTemplate(const JsonIn& json, ObjectStore& store, Transform* parent) {
  const JsonIn& placed = *json.find("template");
  if (!placed.is_string()) Fail("\"template\" must be a resource path");
  const std::string path(placed.string());
  if (json.contains("components") || json.contains("children"))
    Fail("a placed template takes no \"components\" or \"children\"; change its fields under \"set\"");
  Engine* engine = Engine::Current();
  if (!engine) Fail("templates can only be placed with an engine");
  GameObject* source = nullptr;
  try {
    source = &engine->templates().LoadOrThrow(path);
  } catch (const ContentError& error) {
    // The inner message keeps its own file and place, so an error in a nested template reads as a
    // trail from the outermost file inwards.
    Fail(std::string("placing \"") + path + "\": " + error.what());
  }
  // A template counts with all its objects and its full height, because the copy below adds them
  // in one go.
  CheckRoomFor(store, source->store().objects().size(), Height(*source));
  GameObject& object = CopyHierarchy(*source, store, parent);
  object.templatePath = path;
  // An id belongs to the file it was written in; ReadCommon sets a new one if this file gives it.
  object.fileId.clear();
  // The name is optional here: without it the copy keeps the name it came with.
  if (const JsonIn* name = json.find("name")) {
    if (!name->is_string()) Fail("\"name\" must be a string");
    object.name = std::string(name->string());
  }
  // Pushed after any renaming, so errors show the name used in this file.
  objectPath_.push_back(object.name);
  ReadCommon(json, object);
  if (const JsonIn* set = json.find("set")) ReadOverrides(*set, object);
  return object;
}

// A file (with the templates it places) may make only so many objects, nested only so deep, so that
// no file can stall a load or take the stack of whatever walks the hierarchy later.
void ContentReader::CheckRoomFor(const ObjectStore& store, size_t objects, size_t height) {
  if (store.objects().size() + objects > kMaxObjects)
    Fail("more than " + std::to_string(kMaxObjects) + " objects in one file, with the templates it places");
  // objectPath_ holds the ancestors at this point: under 3 of them, a template of height 2 reaches
  // level 5.
  if (objectPath_.size() + height > kMaxObjectDepth)
    Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) +
         " levels, with the templates it places");
}

// Counts levels including the root: 1 for an object without children, 2 with children but no
// grandchildren.
size_t ContentReader::Height(const GameObject& root) {
  size_t below = 0;
  for (const Transform* child : root.transform().children())
    below = std::max(below, Height(child->gameObject()));
  return below + 1;
}

void ContentReader::ReadCommon(const JsonIn& json, GameObject& object) {
  // Also lists keys that the callers handle, so that one pass can refuse misspelt keys for plain
  // objects and placed templates alike. A key that does not suit the kind of object is refused by
  // the caller.
  static constexpr std::string_view kKeys[] = {"name",     "id",       "tag",   "active",
                                               "position", "rotation", "scale", "components",
                                               "children", "template", "set"};
  for (size_t i = 0; i < json.size(); ++i)
    if (std::find(std::begin(kKeys), std::end(kKeys), json.key(i)) == std::end(kKeys))
      Fail("unknown key \"" + std::string(json.key(i)) + "\" of an object");
  if (const JsonIn* id = json.find("id")) {
    if (!id->is_string() || id->string().empty()) Fail("\"id\" must be a non-empty string");
    const std::string name(id->string());
    // emplace leaves an existing id alone and reports it. Only entries written in this file come
    // through here, so "#id" cannot reach an object inside a placed template.
    if (!ids_.emplace(name, &object).second) Fail("id \"" + name + "\" is used twice in this file");
    object.fileId = name;
  }
  if (const JsonIn* tag = json.find("tag")) {
    if (!tag->is_string()) Fail("\"tag\" must be a string");
    object.tag = std::string(tag->string());
  }
  if (const JsonIn* active = json.find("active")) {
    if (!active->is_boolean()) Fail("\"active\" must be true or false");
    object.SetActive(active->boolean());
  }
  ReadTransform(json, object.transform());
}

// A missing key leaves its part unchanged, so a placed template keeps the transform it was copied
// with.
void ContentReader::ReadTransform(const JsonIn& json, Transform& t) {
  glm::vec3 value;
  if (const JsonIn* it = json.find("position")) t.SetLocalPosition(ReadVector("position", *it, value));
  if (const JsonIn* it = json.find("rotation")) t.SetLocalEulerAngles(ReadVector("rotation", *it, value));
  if (const JsonIn* it = json.find("scale")) t.SetLocalScale(ReadVector("scale", *it, value));
}

glm::vec3& ContentReader::ReadVector(const char* name, const JsonIn& json, glm::vec3& value) {
  // Puts the key into error messages, as the codec itself does not know which vector it reads.
  PushField(name);
  FieldCodec<glm::vec3>::Read(json, value, *this);
  PopField();
  return value;
}

void ContentReader::ReadComponent(const JsonIn& json, GameObject& object) {
  if (!json.is_object() || json.size() != 1)
    Fail("a component is {\"Name\": {fields}}, found " + json.dump());
  const std::string type(json.key(0));
  const JsonIn& fields = json[0];
  const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
  if (!entry) {
    // Transform gets its own message because its values are keys of the object and not a component
    // entry.
    if (type == "Transform") Fail("the transform is the object's \"position\", \"rotation\" and \"scale\"");
    Fail("unknown component \"" + type + "\"");
  }
  if (!fields.is_object()) Fail(type + ": expected an object of fields, found " + fields.dump());
  std::unique_ptr<Component> component = entry->make();
  component_ = type;
  // Fields are read before Attach, so the object receives a component that already has its values.
  // "enabled" then only sets the flag, because SetEnabled calls no hook without an owner.
  ReadFields(fields, *component);
  component_.clear();
  object.Attach(std::move(component));
}

// Describe offers each field to the visitor, which fills those present in the file; the rest keep
// their values, which are defaults for a new component and the template's for an override.
void ContentReader::ReadFields(const JsonIn& fields, Component& component) {
  FieldsReader visitor(fields, *this);
  component.Describe(visitor);
  if (const JsonIn* enabled = fields.find("enabled")) {
    if (!enabled->is_boolean()) Fail("\"enabled\" must be true or false");
    component.SetEnabled(enabled->boolean());
  }
  // "enabled" is read here and not through the visitor, so it must be allowed by name.
  visitor.CheckAllUsed({"enabled"});
}

// Changes components of the placed root only, never of its children, and adds none: a type the
// root lacks is an error.
void ContentReader::ReadOverrides(const JsonIn& set, GameObject& object) {
  if (!set.is_object()) Fail("\"set\" must be {\"Component\": {fields}, ...}");
  for (size_t i = 0; i < set.size(); ++i) {
    const std::string type(set.key(i));
    const JsonIn& fields = set[i];
    const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
    if (!entry) Fail("unknown component \"" + type + "\" under \"set\"");
    Component* target = nullptr;
    // Takes the first component of exactly this type; a second one of the same type cannot be
    // reached from "set".
    for (const auto& owned : object.components())
      if (Component& component = *owned; std::type_index(typeid(component)) == entry->type) {
        target = &component;
        break;
      }
    if (!target) Fail("the placed template's root has no " + type + " to set");
    if (!fields.is_object()) Fail(type + ": expected an object of fields");
    component_ = type;
    ReadFields(fields, *target);
    component_.clear();
  }
}

// Takes "#id" or a path of names from a root: "Ship/Engine" finds the root Ship, then its child
// Engine. Returns null with `problem` filled in when nothing fits.
GameObject* ContentReader::Find(const std::string& reference, std::string& problem) const {
  if (reference.empty()) {
    problem = "empty reference";
    return nullptr;
  }
  if (reference[0] == '#') {
    auto it = ids_.find(reference.substr(1));
    if (it == ids_.end()) problem = "no object with id \"" + reference.substr(1) + "\" in this file";
    return it == ids_.end() ? nullptr : it->second;
  }
  std::vector<std::string> names;
  std::stringstream parts(reference);
  for (std::string name; std::getline(parts, name, '/');) names.push_back(name);
  // Looks at all candidates even after a match, because two objects with one name make the path
  // ambiguous, and taking the first would hide that.
  auto pick = [&](const std::vector<GameObject*>& candidates, const std::string& name) -> GameObject* {
    GameObject* found = nullptr;
    for (GameObject* candidate : candidates)
      if (candidate->name == name) {
        if (found) {
          problem =
              "\"" + reference + "\" is ambiguous: two objects are named \"" + name + "\"; give one an id";
          return nullptr;
        }
        found = candidate;
      }
    if (!found && problem.empty())
      problem = "dangling reference \"" + reference + "\": no object \"" + name + "\"";
    return found;
  };
  GameObject* at = pick(roots_, names.front());
  // Stops at the first name that fails, so `problem` describes that step.
  for (size_t i = 1; at && i < names.size(); ++i) {
    std::vector<GameObject*> children;
    for (Transform* child : at->transform().children()) children.push_back(&child->gameObject());
    at = pick(children, names[i]);
  }
  return at;
}

void ContentReader::ResolveAll() {
  for (Pending& pending : pending_) {
    std::string problem;
    GameObject* target = Find(pending.reference, problem);
    // Throws with the stored place, since the reader's current position no longer has to do with
    // this reference.
    if (!target) throw ContentError(pending.where + problem);
    // assign returns false when the target lacks what the field needs, such as a component of the
    // wanted type.
    if (!pending.assign(*target))
      throw ContentError(pending.where + "\"" + pending.reference + "\" has no " +
                         ComponentRegistry::NameOf(pending.wanted));
  }
  pending_.clear();
}

// Every field offered goes into known_, for the hint in an error; only those found in the file go
// into used_, which CheckAllUsed counts. A missing field keeps its value.
void FieldsReader::Field(const FieldAccess& access) {
  known_.push_back(access.name);
  const JsonIn* found = json_.find(access.name);
  if (!found) return;
  used_.push_back(access.name);
  reader_.PushField(access.name);
  access.read(*found, access.value, reader_);
  reader_.PopField();
}

void FieldsReader::EnumField(const char* name, long long& value,
                             const std::vector<std::pair<std::string, long long>>& names) {
  known_.push_back(name);
  const JsonIn* found = json_.find(name);
  if (!found) return;
  used_.push_back(name);
  reader_.PushField(name);
  const JsonIn& j = *found;
  // Gathered while searching, and needed only if no name fits; a value that is not a string
  // matches none and ends in the same error.
  std::string choices;
  for (const auto& [text, v] : names) {
    if (j.is_string() && j.string() == text) {
      value = v;
      reader_.PopField();
      return;
    }
    choices += (choices.empty() ? "" : ", ") + text;
  }
  reader_.Fail("expected one of " + choices + ", found " + j.dump());
}

void FieldsReader::CheckAllUsed(std::initializer_list<const char*> allowed) {
  // With "clip", "volume" and "enabled" in the file, two used fields and one allowed key make 3 of
  // 3, and the search is skipped. With "volum" the count falls short, and the loop finds the key
  // to report.
  size_t accounted = used_.size();
  for (const char* name : allowed) accounted += json_.contains(name) ? 1 : 0;
  if (accounted == json_.size()) return;  // every key was a field: the usual case, checked cheaply
  for (size_t i = 0; i < json_.size(); ++i) {
    const std::string_view key = json_.key(i);
    auto same = [&](const char* name) { return key == name; };
    if (std::any_of(used_.begin(), used_.end(), same) || std::any_of(allowed.begin(), allowed.end(), same))
      continue;
    std::string fields;
    // Lists every field the component offered, so that a typing error can be corrected from the
    // message alone.
    for (const char* known : known_) fields += (fields.empty() ? "" : ", ") + std::string(known);
    reader_.Fail("unknown field \"" + std::string(key) + "\"" +
                 (fields.empty() ? " (it has no fields)" : " (fields: " + fields + ")"));
  }
}

// ---------------------------------------------------------------------------------------------
// Reading files

std::vector<GameObject*> ReadObjects(const JsonIn& file, ObjectStore& store, const std::string& label) {
  // A fresh reader for each file keeps ids, roots and waiting references of different files apart.
  ContentReader reader(label);
  return reader.ReadRoots(file, store);
}

std::vector<GameObject*> ReadObjects(const Json& file, ObjectStore& store, const std::string& label) {
  // Held in a local so that the document outlives the reading of its nodes.
  const JsonDocument document = JsonDocument::From(file);
  return ReadObjects(document.root(), store, label);
}

std::unique_ptr<Template> ReadTemplate(const std::string& resourcePath) {
  const std::string file = TemplateFile(resourcePath);
  auto made = std::make_unique<Template>();
  const JsonDocument document = ReadDocument(file);
  std::vector<GameObject*> roots = ReadObjects(document.root(), *made, file);
  // Placing a template copies one hierarchy from its root, so a file with no root or with several
  // cannot serve as one.
  if (roots.size() != 1)
    throw ContentError(file + ": a template holds exactly one root object, this file " +
                       std::to_string(roots.size()));
  made->SetRoot(*roots.front());
  return made;
}

// Reads straight into the given scene: after an error, objects made before it are still there, and
// the caller should drop the scene as CheckScene does.
void ReadScene(const std::string& sceneName, Scene& scene) {
  const std::string file = SceneFile(sceneName);
  const JsonDocument document = ReadDocument(file);
  ReadObjects(document.root(), scene, file);
}

}  // namespace engine::content
