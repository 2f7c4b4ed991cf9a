/*
 * Turns JSON files into scenes and templates of game objects, and back again. For reading, a
 * FileReader builds objects into an ObjectStore, lets each component's Describe pull its fields
 * through a ReadVisitor, and connects references between objects once the file's objects exist.
 * For writing, the same Describe runs with a WriteVisitor, and values equal to the defaults or to
 * the placed template are left out. Failures travel as ContentError. Placing templates, CheckAll,
 * FormatAll and Tune need a current Engine, because its template store does the loading.
 */
#include "engine/core/Content.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Numbers, templates

Json RoundedNumber(double value) {
  if (value == 0) return 0;  // also -0
  char text[40];
  // Six significant digits hide the noise of widening a float: 0.1f is 0.100000001... as a double
  // and comes back as 0.1. Larger numbers lose their fraction, so 123456.789 becomes 123457.
  std::snprintf(text, sizeof text, "%.6g", value);
  const double rounded = std::strtod(text, nullptr);
  // Whole values are stored as integers, so 2.0 is dumped as 2. The bound keeps the cast well
  // inside the range of long long.
  if (std::fabs(rounded) < 1e15 && rounded == std::floor(rounded)) return static_cast<long long>(rounded);
  return rounded;
}

TemplateRef::TemplateRef(GameObject& root) : direct_(root) {}

GameObject* TemplateRef::Get() const {
  // A living object given directly wins over the path. A path is looked up at each call and the
  // result isn't kept here, so without an engine the answer is null.
  if (direct_.IsAlive() || path_.empty()) return direct_.Get();
  Engine* engine = Engine::Current();
  return engine ? engine->templates().Load(path_) : nullptr;
}

Json FieldCodec<TemplateRef>::Write(const TemplateRef& ref, FieldWriter&) {
  // A stored path is written as it stands. A ref made from an object has its path looked up, and
  // becomes null if none is known, which Read turns back into an empty ref.
  if (!ref.path().empty()) return ref.path();
  if (GameObject* root = ref.Get())
    if (Engine* engine = Engine::Current())
      if (std::string path = engine->templates().PathOf(root); !path.empty()) return path;
  return nullptr;
}

void FieldCodec<TemplateRef>::Read(const JsonIn& j, TemplateRef& ref, FieldReader& r) {
  ref = TemplateRef();
  if (j.is_null()) return;
  if (!j.is_string()) r.Fail("expected a template's resource path, found " + j.dump());
  const std::string path(j.string());
  // Checking the path here lets a typo fail with the name of the field that holds it; the template
  // itself is fetched later, by Get.
  r.CheckTemplate(path);
  ref = TemplateRef(path);
}

namespace content {

namespace {

// ---------------------------------------------------------------------------------------------
// Where content lives

std::string& RootOverride() {
  static std::string root;
  return root;
}

std::string DefaultRoot() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    // An assets folder beside the executable counts only if it contains scenes. Otherwise the
    // folder set at build time is used, or else one relative to the working directory.
    const fs::path installed = exe.parent_path() / "assets";
    if (fs::is_directory(installed / "scenes", error)) return installed.string();
  }
#ifdef THRUSTERCUP_SOURCE_ASSETS
  return THRUSTERCUP_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

std::vector<Check>& Checks() {
  static std::vector<Check> checks;
  return checks;
}

std::string Demangle(const char* name) {
  int status = 0;
  char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && text ? text : name;
  std::free(text);
  return out;
}

// The name a type has in the files, else its C++ name.
std::string TypeName(const char* mangled) {
  for (const ComponentRegistry::Entry* entry : ComponentRegistry::All())
    if (std::string(entry->type.name()) == mangled) return entry->name;
  return Demangle(mangled);
}

// Transforms are kept out of the component lists in the files; their values are written as the
// object's position, rotation and scale.
bool IsTransform(const Component& component) { return dynamic_cast<const Transform*>(&component) != nullptr; }

// ---------------------------------------------------------------------------------------------
// Reading

class FileReader;

/// Reads the fields a Describe lists from one JSON object, and notices keys nobody asked for.
class ReadVisitor final : public Fields {
 public:
  ReadVisitor(const JsonIn& json, FileReader& reader) : json_(json), reader_(reader) {}
  void Field(const FieldAccess& access) override;
  void EnumField(const char* name, long long& value, const std::vector<std::pair<std::string, long long>>& names) override;
  /// Fails on a key that no field took (other than `allowed`).
  void CheckAllUsed(std::initializer_list<const char*> allowed = {});

 private:
  // Held by reference, so the document must outlive the visitor.
  const JsonIn& json_;
  FileReader& reader_;
  // Field names are the literals of the Describe functions, so pointers to them stay valid; no
  // string is made unless a message needs it (a track reads thousands of fields).
  std::vector<const char*> used_;
  // Each field the Describe offered, found or not, to list the valid names in an error message.
  std::vector<const char*> known_;
};

// Serves one file. The ids, roots and pending references gather over the whole read, while
// objectPath_, component_ and fieldPath_ track the current spot for messages.
class FileReader final : public FieldReader {
 public:
  explicit FileReader(std::string label) : label_(std::move(label)) {}

  [[noreturn]] void Fail(const std::string& message) override { throw ContentError(Where() + message); }

  void ResolveLater(const std::string& reference, const char* wanted, std::function<bool(GameObject&)> assign) override {
    // The location is turned to text now, because by the time the reference is resolved the reader
    // has left this field.
    pending_.push_back({reference, wanted, std::move(assign), Where()});
  }

  void ReadRecord(const JsonIn& json, const std::function<void(Fields&)>& describe) override {
    // A nested record gets its own visitor, so its unknown keys are caught too, while the shared
    // reader keeps the outer field names for messages.
    ReadVisitor visitor(json, *this);
    describe(visitor);
    visitor.CheckAllUsed();
  }

  void CheckTemplate(const std::string& path) override {
    Engine* engine = Engine::Current();
    // With an engine its template store decides whether the path exists; without one, only a file
    // on disk counts.
    if (!(engine ? engine->templates().IsRegistered(path) : HasTemplate(path)))
      Fail("no template at \"" + path + "\" (looked for " + TemplateFile(path) + ")");
  }

  std::string Where() const {
    // Builds a prefix such as "a.json: Root/Arm: Mover.speed: ". Outside a component only the
    // innermost field is named, as in "a.json: Root: position: ".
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

  // Pushes and pops must pair up on success. A failure leaves the name on the stack, which does no
  // harm as the exception ends the read.
  void PushField(const char* name) { fieldPath_.push_back(name); }
  void PopField() { fieldPath_.pop_back(); }

  std::vector<GameObject*> ReadRoots(const JsonIn& file, ObjectStore& store) {
    if (!file.is_object()) Fail("expected {\"objects\": [...]}");
    for (size_t i = 0; i < file.size(); ++i)
      if (file.key(i) != "objects") Fail("unknown key \"" + std::string(file.key(i)) + "\" (a file holds \"objects\")");
    const JsonIn* objects = file.find("objects");
    if (!objects || !objects->is_array()) Fail("expected {\"objects\": [...]}");
    // Roots are recorded as they are finished, and references are resolved only after the loop,
    // because one may name an object that comes later in the file.
    for (size_t i = 0; i < objects->size(); ++i) roots_.push_back(&ReadObject((*objects)[i], store, nullptr));
    ResolveAll();
    return roots_;
  }

 private:
  struct Pending {
    std::string reference;
    const char* wanted;
    std::function<bool(GameObject&)> assign;
    std::string where;
  };

  GameObject& ReadObject(const JsonIn& json, ObjectStore& store, Transform* parent) {
    if (!json.is_object()) Fail("expected an object, found " + json.dump());
    GameObject& object = json.contains("template") ? PlaceTemplate(json, store, parent) : MakeObject(json, store, parent);
    // MakeObject and PlaceTemplate push the object's name as soon as they know it and leave the
    // pop to this line, so errors in components and children still show the full path.
    objectPath_.pop_back();
    return object;
  }

  GameObject& MakeObject(const JsonIn& json, ObjectStore& store, Transform* parent) {
    const JsonIn* name = json.find("name");
    if (!name || !name->is_string()) Fail("an object needs a \"name\" (a string)");
    // The object is created before its parts are read, so that children have a transform to attach
    // to.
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

  GameObject& PlaceTemplate(const JsonIn& json, ObjectStore& store, Transform* parent) {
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
      // Wraps the error so that the message names both the file that places the template and the
      // problem inside it.
      Fail(std::string("placing \"") + path + "\": " + error.what());
    }
    // A copy is changed, never the template, which other places may share.
    GameObject& object = CopyHierarchy(*source, store, parent);
    // The path marks the object as placed, which makes the dumper write a "template" entry instead
    // of its parts. An id from the template's own file has no meaning here, so it is cleared
    // before this file's id is read.
    object.templatePath = path;
    object.fileId.clear();
    if (const JsonIn* name = json.find("name")) {
      if (!name->is_string()) Fail("\"name\" must be a string");
      object.name = std::string(name->string());
    }
    objectPath_.push_back(object.name);
    // Runs after the copy, so keys that are absent keep the values from the template.
    ReadCommon(json, object);
    if (const JsonIn* set = json.find("set")) ReadOverrides(*set, object);
    return object;
  }

  void ReadCommon(const JsonIn& json, GameObject& object) {
    static constexpr std::string_view kKeys[] = {"name",     "id",       "tag",      "active",     "position", "rotation",
                                                 "scale",    "components", "children", "template", "set"};
    // The list also holds the keys that other methods handle, so a misspelt key fails for plain
    // and placed objects alike.
    for (size_t i = 0; i < json.size(); ++i)
      if (std::find(std::begin(kKeys), std::end(kKeys), json.key(i)) == std::end(kKeys))
        Fail("unknown key \"" + std::string(json.key(i)) + "\" of an object");
    if (const JsonIn* id = json.find("id")) {
      if (!id->is_string() || id->string().empty()) Fail("\"id\" must be a non-empty string");
      const std::string name(id->string());
      // Ids must be unique within the file because "#id" references look them up in this map;
      // emplace leaves the first owner in place and reports the clash.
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
    Transform& t = object.transform();
    glm::vec3 value;
    if (const JsonIn* it = json.find("position")) t.SetLocalPosition(ReadVector("position", *it, value));
    if (const JsonIn* it = json.find("rotation")) t.SetLocalRotation(EulerToQuat(ReadVector("rotation", *it, value)));
    if (const JsonIn* it = json.find("scale")) t.SetLocalScale(ReadVector("scale", *it, value));
  }

  glm::vec3& ReadVector(const char* name, const JsonIn& json, glm::vec3& value) {
    PushField(name);
    FieldCodec<glm::vec3>::Read(json, value, *this);
    PopField();
    return value;
  }

  void ReadComponent(const JsonIn& json, GameObject& object) {
    // Each list entry has a single key, the component's name, which keeps the components in order
    // and allows two of the same type.
    if (!json.is_object() || json.size() != 1) Fail("a component is {\"Name\": {fields}}, found " + json.dump());
    const std::string type(json.key(0));
    const JsonIn& fields = json[0];
    const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
    if (!entry) {
      if (type == "Transform") Fail("the transform is the object's \"position\", \"rotation\" and \"scale\"");
      Fail("unknown component \"" + type + "\"");
    }
    if (!fields.is_object()) Fail(type + ": expected an object of fields, found " + fields.dump());
    std::unique_ptr<Component> component = entry->make();
    component_ = type;
    // The fields and the enabled flag are set before Attach. While the component has no owner,
    // SetEnabled only records the flag and makes no lifecycle call.
    ReadFields(fields, *component);
    component_.clear();
    object.Attach(std::move(component));
  }

  void ReadFields(const JsonIn& fields, Component& component) {
    ReadVisitor visitor(fields, *this);
    component.Describe(visitor);
    // Every component has this key, though no Describe needs to list it. It is read here and
    // passed to CheckAllUsed as allowed.
    if (const JsonIn* enabled = fields.find("enabled")) {
      if (!enabled->is_boolean()) Fail("\"enabled\" must be true or false");
      component.SetEnabled(enabled->boolean());
    }
    visitor.CheckAllUsed({"enabled"});
  }

  void ReadOverrides(const JsonIn& set, GameObject& object) {
    if (!set.is_object()) Fail("\"set\" must be {\"Component\": {fields}, ...}");
    for (size_t i = 0; i < set.size(); ++i) {
      const std::string type(set.key(i));
      const JsonIn& fields = set[i];
      const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
      if (!entry) Fail("unknown component \"" + type + "\" under \"set\"");
      Component* target = nullptr;
      // Picks the first component whose exact type matches, so a second one of the same type can't
      // be reached through "set". DumpPlaced follows the same rule.
      for (const auto& component : object.components())
        if (std::type_index(typeid(*component)) == entry->type) {
          target = component.get();
          break;
        }
      if (!target) Fail("the placed template's root has no " + type + " to set");
      if (!fields.is_object()) Fail(type + ": expected an object of fields");
      component_ = type;
      // Keys missing from the override leave the copied values alone, since a visitor touches only
      // the fields it finds.
      ReadFields(fields, *target);
      component_.clear();
    }
  }

  GameObject* Find(const std::string& reference, std::string& problem) const {
    if (reference.empty()) {
      problem = "empty reference";
      return nullptr;
    }
    // "#gate" looks up an id read from this file, while "Root/Arm" walks down by name from one of
    // the roots.
    if (reference[0] == '#') {
      auto it = ids_.find(reference.substr(1));
      if (it == ids_.end()) problem = "no object with id \"" + reference.substr(1) + "\" in this file";
      return it == ids_.end() ? nullptr : it->second;
    }
    std::vector<std::string> names;
    std::stringstream parts(reference);
    for (std::string name; std::getline(parts, name, '/');) names.push_back(name);
    // Finds the one candidate with the name. Two matches are an error instead of a silent choice
    // of the first, and the caller learns the reason through problem.
    auto pick = [&](const std::vector<GameObject*>& candidates, const std::string& name) -> GameObject* {
      GameObject* found = nullptr;
      for (GameObject* candidate : candidates)
        if (candidate->name == name) {
          if (found) {
            problem = "\"" + reference + "\" is ambiguous: two objects are named \"" + name + "\"; give one an id";
            return nullptr;
          }
          found = candidate;
        }
      if (!found && problem.empty()) problem = "dangling reference \"" + reference + "\": no object \"" + name + "\"";
      return found;
    };
    GameObject* at = pick(roots_, names.front());
    // Stops at the first step that fails, leaving the message from pick in place.
    for (size_t i = 1; at && i < names.size(); ++i) {
      std::vector<GameObject*> children;
      for (Transform* child : at->transform().children()) children.push_back(&child->gameObject());
      at = pick(children, names[i]);
    }
    return at;
  }

  void ResolveAll() {
    for (Pending& pending : pending_) {
      std::string problem;
      GameObject* target = Find(pending.reference, problem);
      // Thrown with the stored location and not through Fail, whose location would by now be just
      // the file's label.
      if (!target) throw ContentError(pending.where + problem);
      // The assign callback returns false when the target can't supply what the field wants, such
      // as a component it doesn't have.
      if (!pending.assign(*target))
        throw ContentError(pending.where + "\"" + pending.reference + "\" has no " + TypeName(pending.wanted));
    }
    pending_.clear();
  }

  std::string label_;
  std::vector<std::string> objectPath_;
  std::string component_;
  std::vector<const char*> fieldPath_;
  std::map<std::string, GameObject*> ids_;
  std::vector<GameObject*> roots_;
  std::vector<Pending> pending_;
};

void ReadVisitor::Field(const FieldAccess& access) {
  known_.push_back(access.name);
  const JsonIn* found = json_.find(access.name);
  // An absent key leaves the value untouched: a new component keeps its default, and a placed one
  // keeps what the template gave it.
  if (!found) return;
  used_.push_back(access.name);
  reader_.PushField(access.name);
  access.read(*found, access.value, reader_);
  reader_.PopField();
}

void ReadVisitor::EnumField(const char* name, long long& value, const std::vector<std::pair<std::string, long long>>& names) {
  known_.push_back(name);
  const JsonIn* found = json_.find(name);
  if (!found) return;
  used_.push_back(name);
  reader_.PushField(name);
  const JsonIn& j = *found;
  std::string choices;
  for (const auto& [text, v] : names) {
    // Only the listed names are accepted, so a bare number fails. The names passed over are
    // collected on the way for the error message.
    if (j.is_string() && j.string() == text) {
      value = v;
      reader_.PopField();
      return;
    }
    choices += (choices.empty() ? "" : ", ") + text;
  }
  reader_.Fail("expected one of " + choices + ", found " + j.dump());
}

void ReadVisitor::CheckAllUsed(std::initializer_list<const char*> allowed) {
  // Comparing counts avoids a search per key. With the keys "speed" and "enabled", one used field
  // plus one allowed name gives 2, the size of the object, so no key is left over.
  size_t accounted = used_.size();
  for (const char* name : allowed) accounted += json_.contains(name) ? 1 : 0;
  if (accounted == json_.size()) return;  // every key was a field: the usual case, checked cheaply
  for (size_t i = 0; i < json_.size(); ++i) {
    const std::string_view key = json_.key(i);
    auto same = [&](const char* name) { return key == name; };
    // Reached only when the counts differ; the first key that is neither used nor allowed is
    // reported, with the known fields beside it.
    if (std::any_of(used_.begin(), used_.end(), same) || std::any_of(allowed.begin(), allowed.end(), same)) continue;
    std::string fields;
    for (const char* known : known_) fields += (fields.empty() ? "" : ", ") + std::string(known);
    reader_.Fail("unknown field \"" + std::string(key) + "\"" +
                 (fields.empty() ? " (it has no fields)" : " (fields: " + fields + ")"));
  }
}

// ---------------------------------------------------------------------------------------------
// Writing

/// Writes the fields a Describe lists, leaving out those equal to `defaults`.
class WriteVisitor final : public Fields {
 public:
  WriteVisitor(FieldWriter& writer, const Json* defaults) : writer_(writer), defaults_(defaults) {}
  void Field(const FieldAccess& access) override { Put(access.name, access.write(access.value, writer_)); }
  void EnumField(const char* name, long long& value, const std::vector<std::pair<std::string, long long>>& names) override {
    for (const auto& [text, v] : names)
      if (v == value) return Put(name, text);
    // Such a number couldn't be read back, so the dump fails instead of writing it.
    throw ContentError(std::string("field \"") + name + "\" holds a value its names do not list");
  }
  Json out = Json::object();

 private:
  void Put(const char* name, Json value) {
    // With null defaults each field is written, which the comparisons in DumpPlaced and the
    // defaults themselves depend on.
    if (defaults_ && defaults_->contains(name) && SameContent((*defaults_)[name], value)) return;
    out[name] = std::move(value);
  }
  FieldWriter& writer_;
  const Json* defaults_;
};

bool Inside(const GameObject& object, const GameObject& ancestor) {
  // The climb starts at the object itself, so an object counts as inside itself.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

// Inside a placed template, below its root: such objects are the template's, named by path only.
bool InsidePlacedTemplate(const GameObject& object, const GameObject* scopeRoot) {
  // Starts at the parent, because the root of a placed template belongs to the file that places it
  // and may carry an id there.
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
    if (!t->gameObject().templatePath.empty()) return true;
    if (&t->gameObject() == scopeRoot) break;
  }
  return false;
}

class FileWriter final : public FieldWriter {
 public:
  /// `roots` are the file's roots. With `scope`, references are written relative to it, its own
  /// name replaced by `alias` and anything outside it marked (for comparing a placed template's
  /// fields with the template's own).
  FileWriter(std::vector<const GameObject*> roots, const GameObject* scope = nullptr, std::string alias = {})
      : roots_(std::move(roots)), scope_(scope), alias_(std::move(alias)) {}

  Json ReferenceTo(const GameObject* target) override {
    if (!target) return nullptr;
    if (scope_) {
      // This marker serves comparisons only. DumpPlaced takes the value it writes from the file's
      // own writer.
      if (!Inside(*target, *scope_)) return "<outside>";
      // The alias hides a rename: if "Gate" was placed as "Gate2", a reference to its child "Lamp"
      // reads "Gate/Lamp" on both sides and counts as unchanged.
      return alias_ + Path(*target, scope_);
    }
    const GameObject* root = &target->transform().root().gameObject();
    if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) return nullptr;  // not in this file
    const bool nested = InsidePlacedTemplate(*target, nullptr);
    // Ids are preferred as they survive renames and moves. A nested object's id comes from the
    // template's file and isn't known when this file is read, so it is named by path.
    if (!nested && !target->fileId.empty()) return "#" + target->fileId;
    std::string problem;
    std::string path = PathFromRoots(*target, problem);
    // Better to fail the dump than to write a path that Find would reject or resolve to another
    // object.
    if (!problem.empty()) throw ContentError("cannot name \"" + target->name + "\" in a reference: " + problem);
    return path;
  }

  Json WriteRecord(const std::function<void(Fields&)>& describe) override {
    WriteVisitor visitor(*this, nullptr);
    describe(visitor);
    return visitor.out;
  }

 private:
  // "/Child/Grandchild" below `top` (names only; for comparisons).
  static std::string Path(const GameObject& target, const GameObject* top) {
    // Climbs and puts each name in front: from C in A/B/C with A as top the result is "/B/C", and
    // for A itself it is empty.
    std::string path;
    for (const GameObject* at = &target; at && at != top; at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr)
      path = "/" + at->name + path;
    return path;
  }

  std::string PathFromRoots(const GameObject& target, std::string& problem) const {
    std::vector<const GameObject*> chain;
    // Collected from the target upwards, then reversed so that names run from the root down.
    for (const Transform* t = &target.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    std::reverse(chain.begin(), chain.end());
    std::string path;
    for (size_t i = 0; i < chain.size(); ++i) {
      const GameObject& at = *chain[i];
      // Find splits paths at slashes, so a name with a slash, or an empty one, couldn't be matched
      // again.
      if (at.name.find('/') != std::string::npos || at.name.empty()) problem = "\"" + at.name + "\" cannot be part of a path";
      // Counts the object itself too, so 1 is the normal result and more means that the path would
      // be ambiguous for Find.
      int same = 0;
      if (i == 0) {
        for (const GameObject* root : roots_) same += root->name == at.name;
      } else {
        for (const Transform* sibling : chain[i - 1]->transform().children()) same += sibling->gameObject().name == at.name;
      }
      if (same > 1) problem = "two objects named \"" + at.name + "\" sit side by side; give the target an id";
      path += (i ? "/" : "") + at.name;
    }
    return path;
  }

  std::vector<const GameObject*> roots_;
  const GameObject* scope_;
  std::string alias_;
};

// The JSON of a component type's default instance, made once per type.
const Json& DefaultsOf(const ComponentRegistry::Entry& entry) {
  // Map nodes don't move, so the returned references stay valid as more types are added.
  static std::map<std::string, Json> cache;
  auto it = cache.find(entry.name);
  if (it != cache.end()) return it->second;
  // A writer without roots knows no objects, so a reference to any object is written as null here.
  FileWriter writer({});
  WriteVisitor visitor(writer, nullptr);
  // Describe isn't const because the same function also serves reading; a WriteVisitor only takes
  // values out.
  const_cast<Component&>(*entry.defaults).Describe(visitor);
  return cache.emplace(entry.name, visitor.out).first->second;
}

const ComponentRegistry::Entry& EntryOf(const Component& component) {
  const ComponentRegistry::Entry* entry = ComponentRegistry::Of(component);
  if (!entry)
    throw ContentError("\"" + component.name() + "\" has a component that is not registered: " + Demangle(typeid(component).name()));
  return *entry;
}

Json ComponentFields(const Component& component, FieldWriter& writer, const Json* defaults) {
  WriteVisitor visitor(writer, defaults);
  const_cast<Component&>(component).Describe(visitor);
  // Written only when false, so an absent key means enabled. DumpPlaced relies on this.
  if (!component.enabled()) visitor.out["enabled"] = false;
  return visitor.out;
}

Json RoundedVector(const glm::vec3& v) {
  return Json::array({RoundedNumber(v.x), RoundedNumber(v.y), RoundedNumber(v.z)});
}

// Euler angles to a ten-thousandth of a degree, with 360 folded to 0, so angles dump the same
// after a load and a dump.
Json RoundedEuler(const glm::quat& rotation) {
  glm::vec3 euler = QuatToEuler(rotation);
  Json out = Json::array();
  for (int i = 0; i < 3; ++i) {
    // Rounding comes before folding: 359.99996 first becomes 360 and then 0, instead of staying
    // just below a full turn. Negative angles move up one turn, so -90 becomes 270.
    double angle = std::round(double(euler[i]) * 10000.0) / 10000.0;
    if (angle >= 360.0 || angle <= -360.0) angle = std::fmod(angle, 360.0);
    if (angle < 0) angle += 360.0;
    if (angle >= 360.0) angle = 0;
    out.push_back(RoundedNumber(angle));
  }
  return out;
}

const Json kZero = Json::array({0, 0, 0});
const Json kOne = Json::array({1, 1, 1});

// Leaves out each of the three parts that equals its base: the template's root for a placed
// object, otherwise no offset, no rotation and a scale of one. Both sides are rounded first, so
// differences too small to be written don't count as changes.
void WriteTransform(const Transform& t, Json& out, const Transform* relativeTo) {
  const Json position = RoundedVector(t.localPosition()), rotation = RoundedEuler(t.localRotation()),
             scale = RoundedVector(t.localScale());
  const Json basePosition = relativeTo ? RoundedVector(relativeTo->localPosition()) : kZero;
  const Json baseRotation = relativeTo ? RoundedEuler(relativeTo->localRotation()) : kZero;
  const Json baseScale = relativeTo ? RoundedVector(relativeTo->localScale()) : kOne;
  if (!SameContent(position, basePosition)) out["position"] = position;
  if (!SameContent(rotation, baseRotation)) out["rotation"] = rotation;
  if (!SameContent(scale, baseScale)) out["scale"] = scale;
}

Json DumpObject(const GameObject& object, FileWriter& writer, const std::vector<const GameObject*>& roots);

Json DumpPlaced(const GameObject& object, FileWriter& writer) {
  Engine* engine = Engine::Current();
  if (!engine) throw ContentError("placed templates can only be dumped with an engine");
  // Only the root is compared with its template. What lies below it is neither compared nor
  // written, since it comes from the template when the file is read.
  const GameObject& source = engine->templates().LoadOrThrow(object.templatePath);
  Json out = Json::object();
  out["template"] = object.templatePath;
  if (object.name != source.name) out["name"] = object.name;
  if (!object.fileId.empty()) out["id"] = object.fileId;
  if (object.tag != source.tag) out["tag"] = object.tag;
  if (object.activeSelf() != source.activeSelf()) out["active"] = object.activeSelf();
  WriteTransform(object.transform(), out, &source.transform());
  // Root fields that differ from the template's, compared with references relative to each root.
  Json set = Json::object();
  // One writer for each side, each naming references relative to its own root. Without this, a
  // reference within the template would always look changed, as the two copies point to different
  // objects.
  FileWriter mine({}, &object, source.name), theirs({}, &source, source.name);
  std::map<std::string, int> seen;
  for (const auto& component : object.components()) {
    if (IsTransform(*component)) continue;
    const ComponentRegistry::Entry& entry = EntryOf(*component);
    // Pairs components by type and position: the second of a type here is matched with the second
    // of that type in the template.
    const int index = seen[entry.name]++;
    const Component* original = nullptr;
    int count = 0;
    for (const auto& candidate : source.components())
      if (std::type_index(typeid(*candidate)) == entry.type && count++ == index) original = candidate.get();
    // A file has no way to add a component to a placed template, so dumping this object would lose
    // it.
    if (!original) throw ContentError("\"" + object.name + "\" has a " + entry.name + " its template lacks");
    if (index > 0) continue;  // only the first of a type can be set
    const Json now = ComponentFields(*component, mine, nullptr), before = ComponentFields(*original, theirs, nullptr);
    Json changed = Json::object();
    // The scoped writers decide which fields differ, but the file gets the value as its own writer
    // names it, with ids or paths that Find understands.
    const Json written = ComponentFields(*component, writer, nullptr);
    for (const auto& [field, value] : now.items())
      if (!before.contains(field) || !SameContent(before[field], value)) changed[field] = written[field];
    // Catches fields present only on the template's side. If the template is disabled and this
    // copy enabled, "enabled" is missing from now, so an explicit true must be written to undo the
    // template's false.
    for (const auto& [field, value] : before.items())
      if (!now.contains(field)) changed[field] = field == "enabled" ? Json(true) : written.value(field, Json(nullptr));
    if (!changed.empty()) set[entry.name] = changed;
  }
  if (!set.empty()) out["set"] = set;
  return out;
}

Json DumpObject(const GameObject& object, FileWriter& writer, const std::vector<const GameObject*>& roots) {
  if (!object.templatePath.empty()) return DumpPlaced(object, writer);
  Json out = Json::object();
  out["name"] = object.name;
  if (!object.fileId.empty()) out["id"] = object.fileId;
  // "Untagged" is treated as the default tag and isn't written.
  if (object.tag != "Untagged") out["tag"] = object.tag;
  if (!object.activeSelf()) out["active"] = false;
  WriteTransform(object.transform(), out, nullptr);
  Json components = Json::array();
  for (const auto& component : object.components()) {
    if (IsTransform(*component)) continue;
    const ComponentRegistry::Entry& entry = EntryOf(*component);
    // A component whose fields all equal the defaults is still listed, with an empty object, so
    // that reading creates it again.
    components.push_back(Json::object({{entry.name, ComponentFields(*component, writer, &DefaultsOf(entry))}}));
  }
  if (!components.empty()) out["components"] = components;
  Json children = Json::array();
  for (const Transform* child : object.transform().children()) children.push_back(DumpObject(child->gameObject(), writer, roots));
  if (!children.empty()) out["children"] = children;
  return out;
}

// ---------------------------------------------------------------------------------------------
// Files

bool IsContentFile(const fs::path& relative) {
  if (relative.extension() != ".json") return false;
  // A leading underscore or dot on the file or on any folder above it excludes it, so
  // "ships/_old/a.json" isn't content.
  for (const fs::path& part : relative) {
    const std::string name = part.string();
    if (name.empty() || name[0] == '_' || name[0] == '.') return false;
  }
  // Only the first folder is tested: "config/a.json" is left out, but "ships/config/a.json" is
  // not.
  const std::string top = relative.begin()->string();
  return top != "config" && top != "shared";
}

std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void FormatValue(const Json& value, int indent, std::string& out);

std::string OneLine(const Json& value) {
  if (value.is_object()) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      // Dumping the key as a JSON value adds its quotes and escapes.
      out += (first ? "" : ", ") + Json(key).dump() + ": " + OneLine(item);
      first = false;
    }
    return out + "}";
  }
  if (value.is_array()) {
    std::string out = "[";
    for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + OneLine(value[i]);
    return out + "]";
  }
  return value.dump();
}

void FormatValue(const Json& value, int indent, std::string& out) {
  constexpr size_t kWidth = 100;
  const std::string line = OneLine(value);
  // Scalars and empty containers stay on one line however long they are. For others only the
  // indent and the value count towards the width, not the key in front: at indent 4, a value of 96
  // characters still fits.
  if ((!value.is_object() && !value.is_array()) || value.empty() || indent + line.size() <= kWidth) {
    out += line;
    return;
  }
  const std::string pad(size_t(indent) + 2, ' ');
  if (value.is_object()) {
    out += "{\n";
    size_t i = 0;
    for (const auto& [key, item] : value.items()) {
      out += pad + Json(key).dump() + ": ";
      FormatValue(item, indent + 2, out);
      // The counter goes up before the test, so the last item gets no comma, which JSON doesn't
      // allow.
      out += ++i < value.size() ? ",\n" : "\n";
    }
    out += std::string(size_t(indent), ' ') + "}";
  } else {
    out += "[\n";
    for (size_t i = 0; i < value.size(); ++i) {
      out += pad;
      FormatValue(value[i], indent + 2, out);
      out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += std::string(size_t(indent), ' ') + "]";
  }
}

// The objects of `store` that are roots.
std::vector<const GameObject*> RootsOf(const ObjectStore& store) {
  // A template with a known root has just that one; a scene, or a template whose root isn't set,
  // lists the roots of its store.
  if (auto* made = dynamic_cast<const Template*>(&store); made && made->hasRoot()) return {&made->root()};
  std::vector<const GameObject*> roots;
  for (GameObject* root : store.Roots()) roots.push_back(root);
  return roots;
}

void CheckForm(const std::string& file, const ObjectStore& store, std::vector<std::string>& problems) {
  try {
    // Compares content and not text, so spacing and key order pass here, whereas FormatAll
    // compares the exact text.
    if (!SameContent(Dump(store), ParseFile(file)))
      problems.push_back(file + ": not in the form the dumper writes (run thrustercup --format-content)");
  } catch (const ContentError& error) {
    problems.push_back(error.what());
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public functions

std::string Root() { return RootOverride().empty() ? DefaultRoot() : RootOverride(); }
// Root() reads this at each call, so paths built from now on use the new folder. An empty string
// brings back the default.
void SetRoot(const std::string& folder) { RootOverride() = folder; }

std::string TemplateFile(const std::string& resourcePath) { return Root() + "/" + resourcePath + ".json"; }
std::string SceneFile(const std::string& sceneName) { return Root() + "/scenes/" + sceneName + ".json"; }

bool HasTemplate(const std::string& resourcePath) {
  // Taking an error code makes a missing or unreadable path count as absent instead of throwing.
  std::error_code error;
  return !resourcePath.empty() && IsContentFile(fs::path(resourcePath + ".json")) &&
         fs::is_regular_file(TemplateFile(resourcePath), error);
}

bool HasScene(const std::string& sceneName) {
  std::error_code error;
  // A slash is refused because scenes sit directly in the scenes folder, as List expects too.
  return !sceneName.empty() && sceneName.find('/') == std::string::npos && fs::is_regular_file(SceneFile(sceneName), error);
}

Listing List() {
  Listing listing;
  std::error_code error;
  const fs::path root = Root();
  if (!fs::is_directory(root, error)) return listing;
  // An error while walking ends the loop, and the listing holds what was found up to then.
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const fs::path relative = fs::relative(it->path(), root);
    if (relative.extension() != ".json") continue;
    // Two parts means a file directly in the scenes folder. A deeper one such as "scenes/a/b.json"
    // falls through and is listed as the template "scenes/a/b".
    if (relative.begin()->string() == "scenes" && std::distance(relative.begin(), relative.end()) == 2) {
      listing.scenes.push_back(relative.stem().string());
    } else if (IsContentFile(relative)) {
      fs::path path = relative;
      path.replace_extension();
      listing.templates.push_back(path.generic_string());
    }
  }
  // Directories are walked in no fixed order, so sorting keeps checks and messages the same
  // between runs.
  std::sort(listing.scenes.begin(), listing.scenes.end());
  std::sort(listing.templates.begin(), listing.templates.end());
  return listing;
}

namespace {

// A parse error as the line a person looks for.
[[noreturn]] void FailToParse(const std::string& file, const std::string& text, const nlohmann::json::parse_error& error) {
  const size_t at = std::min(error.byte, text.size());
  const long line = 1 + std::count(text.begin(), text.begin() + long(at), '\n');
  throw ContentError(file + ": line " + std::to_string(line) + ": not valid JSON (" + error.what() + ")");
}

JsonDocument ReadDocument(const std::string& file) {
  const std::string text = ReadText(file);
  try {
    return JsonDocument::Parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    FailToParse(file, text, error);
  }
}

}  // namespace

Json ParseFile(const std::string& file) {
  const std::string text = ReadText(file);
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& error) {
    FailToParse(file, text, error);
  }
}

std::vector<GameObject*> ReadObjects(const JsonIn& file, ObjectStore& store, const std::string& label) {
  FileReader reader(label);
  return reader.ReadRoots(file, store);
}

std::vector<GameObject*> ReadObjects(const Json& file, ObjectStore& store, const std::string& label) {
  // The document stays alive in this local until the read is done, as the readers refer into it.
  const JsonDocument document = JsonDocument::From(file);
  return ReadObjects(document.root(), store, label);
}

std::unique_ptr<Template> ReadTemplate(const std::string& resourcePath) {
  const std::string file = TemplateFile(resourcePath);
  auto made = std::make_unique<Template>();
  const JsonDocument document = ReadDocument(file);
  std::vector<GameObject*> roots = ReadObjects(document.root(), *made, file);
  // SetRoot takes a single object, so an empty list or a second root is refused. The unfinished
  // template is freed as the exception passes.
  if (roots.size() != 1) throw ContentError(file + ": a template holds exactly one root object, this file " +
                                            std::to_string(roots.size()));
  made->SetRoot(*roots.front());
  return made;
}

void ReadScene(const std::string& sceneName, Scene& scene) {
  const std::string file = SceneFile(sceneName);
  const JsonDocument document = ReadDocument(file);
  // If this throws, objects made before the error remain in the scene, so the caller has to
  // discard it, as CheckAll does.
  ReadObjects(document.root(), scene, file);
}

Json Dump(const std::vector<const GameObject*>& roots) {
  // The writer gets the full list of roots because a reference may lead from one root into
  // another.
  FileWriter writer(roots);
  Json objects = Json::array();
  for (const GameObject* root : roots) objects.push_back(DumpObject(*root, writer, roots));
  return Json::object({{"objects", objects}});
}

Json Dump(const ObjectStore& store) { return Dump(RootsOf(store)); }

std::string Format(const Json& file) {
  std::string out;
  FormatValue(file, 0, out);
  return out + "\n";
}

bool SameContent(const Json& a, const Json& b) {
  // Plain (unordered) JSON compares objects by keys and numbers across integer and float.
  return nlohmann::json::parse(a.dump()) == nlohmann::json::parse(b.dump());
}

void AddCheck(Check check) { Checks().push_back(std::move(check)); }

std::vector<std::string> CheckAll() {
  std::vector<std::string> problems;
  Engine* engine = Engine::Current();
  if (!engine) return {"content checks need an engine"};
  const Listing listing = List();
  if (listing.scenes.empty() && listing.templates.empty()) problems.push_back(Root() + ": no content found");
  for (const std::string& name : listing.scenes) {
    // A local scene, separate from the ones the engine runs, and dropped after its checks.
    Scene scene(name);
    try {
      ReadScene(name, scene);
    } catch (const ContentError& error) {
      problems.push_back(error.what());
      // Content that failed to load is reported once; the checks and the form comparison would
      // have nothing whole to look at.
      continue;
    }
    for (const Check& check : Checks()) check("scene " + name, scene, problems);
    CheckForm(SceneFile(name), scene, problems);
  }
  for (const std::string& path : listing.templates) {
    GameObject* root = nullptr;
    try {
      root = &engine->templates().LoadOrThrow(path);
    } catch (const ContentError& error) {
      problems.push_back(error.what());
      continue;
    }
    for (const Check& check : Checks()) check("template " + path, root->store(), problems);
    CheckForm(TemplateFile(path), root->store(), problems);
  }
  return problems;
}

std::vector<std::string> FormatAll(std::vector<std::string>* problems) {
  std::vector<std::string> changed;
  Engine* engine = Engine::Current();
  if (!engine) return changed;
  // Takes a loader instead of a store, so that loading happens inside the try and one broken file
  // doesn't stop the rest.
  auto rewrite = [&](const std::string& file, const std::function<const ObjectStore&()>& load) {
    try {
      // The full text exists before the file is opened for truncation, so an error in loading or
      // dumping leaves the file as it was.
      const std::string text = Format(Dump(load()));
      // Files already in the right form aren't written, and so don't appear in the returned list.
      if (ReadText(file) == text) return;
      std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
      changed.push_back(file);
    } catch (const ContentError& error) {
      if (problems) problems->push_back(error.what());
    }
  };
  const Listing listing = List();
  for (const std::string& name : listing.scenes) {
    Scene scene(name);
    rewrite(SceneFile(name), [&]() -> const ObjectStore& {
      ReadScene(name, scene);
      return scene;
    });
  }
  for (const std::string& path : listing.templates)
    rewrite(TemplateFile(path), [&]() -> const ObjectStore& { return engine->templates().LoadOrThrow(path).store(); });
  return changed;
}

// Changes one field of a template in memory and leaves its file alone. The object path starts with
// the root's own name, and the value passes through the same visitor as file content, with the
// same errors for wrong types and unknown fields.
void Tune(const std::string& resourcePath, const std::string& objectPath, const std::string& type,
          const std::string& field, const std::string& value) {
  Engine* engine = Engine::Current();
  if (!engine) throw ContentError("tuning needs an engine");
  const std::string where = resourcePath + ":" + objectPath + ":" + type + "." + field + ": ";
  GameObject* at = &engine->templates().LoadOrThrow(resourcePath);
  std::stringstream parts(objectPath);
  std::string name;
  std::getline(parts, name, '/');
  // The first part is only compared; the walk down starts with the second, so "Root/Arm" looks for
  // "Arm" under the root.
  if (name != at->name) throw ContentError(where + "the template's root is \"" + at->name + "\"");
  while (std::getline(parts, name, '/')) {
    Transform* child = at->transform().Find(name);
    if (!child) throw ContentError(where + "no object \"" + name + "\"");
    at = &child->gameObject();
  }
  const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
  if (!entry) throw ContentError(where + "unknown component \"" + type + "\"");
  // Keeps the first match in the loop below, the same one that "set" would change.
  Component* target = nullptr;
  for (const auto& component : at->components())
    if (std::type_index(typeid(*component)) == entry->type) target = target ? target : component.get();
  if (!target) throw ContentError(where + "the object has no " + type);
  Json json;
  try {
    // The text is tried as JSON first, so 3 is a number, true a boolean and [1,2,3] a list. Fast
    // isn't valid JSON and becomes the string "Fast".
    json = Json::object({{field, Json::parse(value)}});
  } catch (const Json::parse_error&) {
    json = Json::object({{field, value}});  // a bare word is a string
  }
  const JsonDocument document = JsonDocument::From(json);
  FileReader reader(where);
  ReadVisitor visitor(document.root(), reader);
  target->Describe(visitor);
  visitor.CheckAllUsed();
  // Lets a live component react to the new value; one that isn't live is only changed.
  if (at->IsLive()) target->OnValidate();
}

void Tune(const std::string& assignment) {
  // Each search starts after the separator before it, so the value may hold any of these signs
  // itself. For "ships/a:Root/Gun:Blaster.rate=0.5" the positions are 7, 16, 24 and 29. A failed
  // search makes the next start again at 0, which is harmless as the test below covers all four.
  const size_t first = assignment.find(':'), second = assignment.find(':', first + 1);
  const size_t dot = assignment.find('.', second + 1), equals = assignment.find('=', dot + 1);
  if (first == std::string::npos || second == std::string::npos || dot == std::string::npos || equals == std::string::npos)
    throw ContentError("\"" + assignment + "\": expected TEMPLATE:OBJECT/PATH:Component.field=VALUE");
  Tune(assignment.substr(0, first), assignment.substr(first + 1, second - first - 1),
       assignment.substr(second + 1, dot - second - 1), assignment.substr(dot + 1, equals - dot - 1),
       assignment.substr(equals + 1));
}

}  // namespace content
}  // namespace engine
