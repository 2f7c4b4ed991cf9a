// Tuning: one field of a loaded template set from the command line, without editing files.
#include <sstream>
#include <typeindex>

#include "ContentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine::content {

namespace {

// The object at "Root/Child/Grandchild" of a template, names from its root.
GameObject& ObjectAt(GameObject& root, const std::string& objectPath, const std::string& where) {
  std::stringstream parts(objectPath);
  std::string name;
  std::getline(parts, name, '/');
  if (name != root.name) throw ContentError(where + "the template's root is \"" + root.name + "\"");
  GameObject* at = &root;
  while (std::getline(parts, name, '/')) {
    Transform* child = at->transform().Find(name);
    if (!child) throw ContentError(where + "no object \"" + name + "\"");
    at = &child->gameObject();
  }
  return *at;
}

Component& FirstComponent(GameObject& object, const std::string& type, const std::string& where) {
  const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
  if (!entry) throw ContentError(where + "unknown component \"" + type + "\"");
  for (const auto& owned : object.components())
    if (Component& component = *owned; std::type_index(typeid(component)) == entry->type) return component;
  throw ContentError(where + "the object has no " + type);
}

// {"field": VALUE}: the value as JSON (read as content is, a number too large for a double
// included, for the field to refuse by name), or as a string when it is a bare word.
JsonDocument Assignment(const std::string& field, const std::string& value, const std::string& where) {
  std::string text = value;
  try {
    JsonDocument::Parse(value);  // one whole value, so it cannot reach past its place below
  } catch (const JsonError&) {
    text = Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  try {
    return JsonDocument::Parse("{" + Json(field).dump(-1, ' ', false, Json::error_handler_t::replace) + ": " +
                               text + "}");
  } catch (const JsonError& error) {
    throw ContentError(where + error.what());
  }
}

}  // namespace

void Tune(const std::string& resourcePath, const std::string& objectPath, const std::string& type,
          const std::string& field, const std::string& value) {
  Engine* engine = Engine::Current();
  if (!engine) throw ContentError("tuning needs an engine");
  const std::string where = resourcePath + ":" + objectPath + ":" + type + "." + field + ": ";
  GameObject& at = ObjectAt(engine->templates().LoadOrThrow(resourcePath), objectPath, where);
  Component& target = FirstComponent(at, type, where);
  const JsonDocument document = Assignment(field, value, where);
  ContentReader reader(resourcePath + ":" + objectPath, type);
  FieldsReader visitor(document.root(), reader);
  target.Describe(visitor);
  visitor.CheckAllUsed();
  if (at.IsLive()) target.OnValidate();
}

void Tune(const std::string& assignment) {
  const size_t first = assignment.find(':'), second = assignment.find(':', first + 1);
  const size_t dot = assignment.find('.', second + 1), equals = assignment.find('=', dot + 1);
  if (first == std::string::npos || second == std::string::npos || dot == std::string::npos ||
      equals == std::string::npos)
    throw ContentError("\"" + assignment + "\": expected TEMPLATE:OBJECT/PATH:Component.field=VALUE");
  Tune(assignment.substr(0, first), assignment.substr(first + 1, second - first - 1),
       assignment.substr(second + 1, dot - second - 1), assignment.substr(dot + 1, equals - dot - 1),
       assignment.substr(equals + 1));
}

}  // namespace engine::content
