/*
 * Walks a store's objects and their components, has each registered component describe its fields
 * to a writer that collects them as JSON, and nests the results by object path and component name.
 */
#include "TuningReport.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

// "Racer/Rocket/Rider": an object's names from the template's root.
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name;
  // Each parent's name goes in front, so climbing from the object still gives the path root first.
  for (const engine::Transform* up = object.transform().parent(); up; up = up->parent())
    path = up->gameObject().name + "/" + path;
  return path;
}

// Writes every field a Describe lists, whatever its value.
class EveryField final : public engine::Fields, engine::FieldWriter {
 public:
  engine::Json json = engine::Json::object();

  void Field(const engine::FieldAccess& access) override {
    json[access.name] = access.write(access.value, *this);
  }
  void EnumField(const char* name, long long& value,
                 const std::vector<std::pair<std::string, long long>>& names) override {
    // A value that matches no listed name leaves the field out; if two names share a number, the
    // later one is written.
    for (const auto& [text, number] : names)
      if (number == value) json[name] = text;
  }
  engine::Json ReferenceTo(const engine::GameObject* object) override {
    return object ? engine::Json(PathOf(*object)) : engine::Json();
  }
  // A nested record gets its own writer, so its fields can't mix with those of the record around
  // it.
  engine::Json WriteRecord(const std::function<void(engine::Fields&)>& describe) override {
    EveryField record;
    describe(record);
    return record.json;
  }
};

}  // namespace

engine::Json TuningReport(const engine::ObjectStore& store) {
  engine::Json report = engine::Json::object();
  for (const auto& object : store.objects()) {
    engine::Json components = engine::Json::object();
    for (const auto& component : object->components()) {
      const auto* entry = engine::ComponentRegistry::Of(*component);
      if (!entry) continue;
      EveryField fields;
      component->Describe(fields);
      components[entry->name] = fields.json;
    }
    // Paths are the keys: of two objects with the same path, the later replaces the earlier.
    if (!components.empty()) report[PathOf(*object)] = components;
  }
  return report;
}

}  // namespace game
