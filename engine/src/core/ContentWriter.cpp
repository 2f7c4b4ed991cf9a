// Dumping objects to the content format: only what differs from the defaults (a component type's
// default instance, a placed template's own values), in a fixed order.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <typeindex>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Whole numbers are written without a fraction ("3", not "3.0"); past 1e15 the decimal form is
// shorter.
bool WrittenWhole(double value) { return std::fabs(value) < 1e15 && value == std::floor(value); }

}  // namespace

Json FloatJson(float value) {
  if (!std::isfinite(value))
    throw ContentError("a float field holds " + std::to_string(value) + ", which no file can hold");
  if (value == 0) return std::signbit(value) ? Json(-0.0) : Json(0);
  if (WrittenWhole(value)) return static_cast<long long>(value);
  // The shortest decimal for the float. The reader takes it to a double first and then to a float;
  // in the rare case where that second rounding lands on a neighbour, the float's exact value (as a
  // double, written in full) is what goes to the file.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
  *end = '\0';
  const double shortest = std::strtod(text, nullptr);
  return static_cast<float>(shortest) == value ? shortest : double(value);
}

Json DoubleJson(double value) {
  if (!std::isfinite(value))
    throw ContentError("a double field holds " + std::to_string(value) + ", which no file can hold");
  if (value == 0 && !std::signbit(value)) return 0;
  if (value != 0 && WrittenWhole(value)) return static_cast<long long>(value);
  return value;  // nlohmann writes a double in its shortest round-tripping form
}

namespace content {

namespace {

bool IsTransform(const Component& component) { return dynamic_cast<const Transform*>(&component) != nullptr; }

/// Writes the fields a Describe lists, leaving out those equal to `defaults`.
class FieldsWriter final : public Fields {
 public:
  FieldsWriter(FieldWriter& writer, const Json* defaults) : writer_(writer), defaults_(defaults) {}
  void Field(const FieldAccess& access) override { Put(access.name, access.write(access.value, writer_)); }
  void EnumField(const char* name, long long& value,
                 const std::vector<std::pair<std::string, long long>>& names) override {
    for (const auto& [text, v] : names)
      if (v == value) return Put(name, text);
    throw ContentError(std::string("field \"") + name + "\" holds a value its names do not list");
  }
  Json out = Json::object();

 private:
  void Put(const char* name, Json value) {
    if (defaults_ && defaults_->contains(name) && SameContent((*defaults_)[name], value)) return;
    out[name] = std::move(value);
  }
  FieldWriter& writer_;
  const Json* defaults_;
};

bool Inside(const GameObject& object, const GameObject& ancestor) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

// Inside a placed template, below its root: such objects are the template's, named by path only.
bool InsidePlacedTemplate(const GameObject& object, const GameObject* scopeRoot) {
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
    if (!t->gameObject().templatePath.empty()) return true;
    if (&t->gameObject() == scopeRoot) break;
  }
  return false;
}

class ContentWriter final : public FieldWriter {
 public:
  /// `roots` are the file's roots. With `scope`, references are written relative to it, its own
  /// name replaced by `alias` and anything outside it marked (for comparing a placed template's
  /// fields with the template's own).
  ContentWriter(std::vector<const GameObject*> roots, const GameObject* scope = nullptr,
                std::string alias = {})
      : roots_(std::move(roots)), scope_(scope), alias_(std::move(alias)) {}

  Json ReferenceTo(const GameObject* target) override {
    if (!target) return nullptr;
    if (scope_) {
      if (!Inside(*target, *scope_)) return "<outside>";
      return alias_ + Path(*target, scope_);
    }
    const GameObject* root = &target->transform().root().gameObject();
    if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) return nullptr;  // not in this file
    const bool nested = InsidePlacedTemplate(*target, nullptr);
    if (!nested && !target->fileId.empty()) return "#" + target->fileId;
    std::string problem;
    std::string path = PathFromRoots(*target, problem);
    if (!problem.empty())
      throw ContentError("cannot name \"" + target->name + "\" in a reference: " + problem);
    return path;
  }

  Json WriteRecord(const std::function<void(Fields&)>& describe) override {
    FieldsWriter visitor(*this, nullptr);
    describe(visitor);
    return visitor.out;
  }

 private:
  // "/Child/Grandchild" below `top` (names only; for comparisons).
  static std::string Path(const GameObject& target, const GameObject* top) {
    std::string path;
    for (const GameObject* at = &target; at && at != top;
         at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr)
      path = "/" + at->name + path;
    return path;
  }

  std::string PathFromRoots(const GameObject& target, std::string& problem) const {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &target.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    std::reverse(chain.begin(), chain.end());
    std::string path;
    for (size_t i = 0; i < chain.size(); ++i) {
      const GameObject& at = *chain[i];
      if (at.name.find('/') != std::string::npos || at.name.empty())
        problem = "\"" + at.name + "\" cannot be part of a path";
      int same = 0;
      if (i == 0) {
        for (const GameObject* root : roots_) same += root->name == at.name;
      } else {
        for (const Transform* sibling : chain[i - 1]->transform().children())
          same += sibling->gameObject().name == at.name;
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
  static std::map<std::string, Json> cache;
  auto it = cache.find(entry.name);
  if (it != cache.end()) return it->second;
  ContentWriter writer({});
  FieldsWriter visitor(writer, nullptr);
  const_cast<Component&>(*entry.defaults).Describe(visitor);
  return cache.emplace(entry.name, visitor.out).first->second;
}

const ComponentRegistry::Entry& EntryOf(const Component& component) {
  const ComponentRegistry::Entry* entry = ComponentRegistry::Of(component);
  if (!entry)
    throw ContentError("\"" + component.name() + "\" has a component that is not registered: " +
                       ComponentRegistry::NameOf(typeid(component).name()));
  return *entry;
}

Json ComponentFields(const Component& component, FieldWriter& writer, const Json* defaults) {
  FieldsWriter visitor(writer, defaults);
  const_cast<Component&>(component).Describe(visitor);
  if (!component.enabled()) visitor.out["enabled"] = false;
  return visitor.out;
}

Json VectorJson(const glm::vec3& v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

Json EulerJson(const Transform& t) { return VectorJson(t.authoredEulerAngles()); }

const Json kZero = Json::array({0, 0, 0});
const Json kOne = Json::array({1, 1, 1});

void WriteTransform(const Transform& t, Json& out, const Transform* relativeTo) {
  const Json position = VectorJson(t.localPosition()), rotation = EulerJson(t),
             scale = VectorJson(t.localScale());
  const Json basePosition = relativeTo ? VectorJson(relativeTo->localPosition()) : kZero;
  const Json baseRotation = relativeTo ? EulerJson(*relativeTo) : kZero;
  const Json baseScale = relativeTo ? VectorJson(relativeTo->localScale()) : kOne;
  if (!SameContent(position, basePosition)) out["position"] = position;
  if (!SameContent(rotation, baseRotation)) out["rotation"] = rotation;
  if (!SameContent(scale, baseScale)) out["scale"] = scale;
}

Json DumpObject(const GameObject& object, ContentWriter& writer, const std::vector<const GameObject*>& roots);

// The `index`-th component of `type` on the template's root, or nullptr.
const Component* NthOfType(const GameObject& root, std::type_index type, int index) {
  int count = 0;
  for (const auto& owned : root.components())
    if (const Component& candidate = *owned; std::type_index(typeid(candidate)) == type && count++ == index)
      return &candidate;
  return nullptr;
}

// The fields of a placed root's component that differ from the template's own component, compared
// with references relative to each root and written with references as the file names them.
Json ChangedFields(const Component& placed, const Component& original, const Json& written,
                   ContentWriter& mine, ContentWriter& theirs) {
  const Json now = ComponentFields(placed, mine, nullptr),
             before = ComponentFields(original, theirs, nullptr);
  Json changed = Json::object();
  for (const auto& [field, value] : now.items())
    if (!before.contains(field) || !SameContent(before[field], value)) changed[field] = written[field];
  for (const auto& [field, value] : before.items())
    if (!now.contains(field))
      changed[field] = field == "enabled" ? Json(true) : written.value(field, Json(nullptr));
  return changed;
}

// {"Component": {changed fields}, ...} of a placed template's root.
Json PlacedOverrides(const GameObject& object, const GameObject& source, ContentWriter& writer) {
  Json set = Json::object();
  ContentWriter mine({}, &object, source.name), theirs({}, &source, source.name);
  std::map<std::string, int> seen;
  for (const auto& component : object.components()) {
    if (IsTransform(*component)) continue;
    const ComponentRegistry::Entry& entry = EntryOf(*component);
    const int index = seen[entry.name]++;
    const Component* original = NthOfType(source, entry.type, index);
    if (!original) throw ContentError("\"" + object.name + "\" has a " + entry.name + " its template lacks");
    if (index > 0) continue;  // only the first of a type can be set
    Json changed =
        ChangedFields(*component, *original, ComponentFields(*component, writer, nullptr), mine, theirs);
    if (!changed.empty()) set[entry.name] = std::move(changed);
  }
  return set;
}

Json DumpPlaced(const GameObject& object, ContentWriter& writer) {
  Engine* engine = Engine::Current();
  if (!engine) throw ContentError("placed templates can only be dumped with an engine");
  const GameObject& source = engine->templates().LoadOrThrow(object.templatePath);
  Json out = Json::object();
  out["template"] = object.templatePath;
  if (object.name != source.name) out["name"] = object.name;
  if (!object.fileId.empty()) out["id"] = object.fileId;
  if (object.tag != source.tag) out["tag"] = object.tag;
  if (object.activeSelf() != source.activeSelf()) out["active"] = object.activeSelf();
  WriteTransform(object.transform(), out, &source.transform());
  Json set = PlacedOverrides(object, source, writer);
  if (!set.empty()) out["set"] = std::move(set);
  return out;
}

Json DumpObject(const GameObject& object, ContentWriter& writer,
                const std::vector<const GameObject*>& roots) {
  if (!object.templatePath.empty()) return DumpPlaced(object, writer);
  Json out = Json::object();
  out["name"] = object.name;
  if (!object.fileId.empty()) out["id"] = object.fileId;
  if (object.tag != "Untagged") out["tag"] = object.tag;
  if (!object.activeSelf()) out["active"] = false;
  WriteTransform(object.transform(), out, nullptr);
  Json components = Json::array();
  for (const auto& component : object.components()) {
    if (IsTransform(*component)) continue;
    const ComponentRegistry::Entry& entry = EntryOf(*component);
    components.push_back(
        Json::object({{entry.name, ComponentFields(*component, writer, &DefaultsOf(entry))}}));
  }
  if (!components.empty()) out["components"] = std::move(components);
  Json children = Json::array();
  for (const Transform* child : object.transform().children())
    children.push_back(DumpObject(child->gameObject(), writer, roots));
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Files

// The objects of `store` that are roots.
std::vector<const GameObject*> RootsOf(const ObjectStore& store) {
  if (auto* made = dynamic_cast<const Template*>(&store); made && made->hasRoot()) return {&made->root()};
  std::vector<const GameObject*> roots;
  for (GameObject* root : store.Roots()) roots.push_back(root);
  return roots;
}

}  // namespace

Json Dump(const std::vector<const GameObject*>& roots) {
  ContentWriter writer(roots);
  Json objects = Json::array();
  for (const GameObject* root : roots) objects.push_back(DumpObject(*root, writer, roots));
  Json file = Json::object();
  file["objects"] = std::move(objects);
  return file;
}

Json Dump(const ObjectStore& store) { return Dump(RootsOf(store)); }

}  // namespace content
}  // namespace engine
