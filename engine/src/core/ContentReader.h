// Reading the content format into objects: the walk over a file's objects and the visitor that
// reads one component's (or record's) fields. Shared by loading and by tuning.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FieldCodecs.h"
#include "engine/core/Scene.h"

namespace engine::content {

class ContentReader;

/// Reads the fields a Describe lists from one JSON object, and notices keys nobody asked for.
class FieldsReader final : public Fields {
 public:
  FieldsReader(const JsonIn& json, ContentReader& reader) : json_(json), reader_(reader) {}
  void Field(const FieldAccess& access) override;
  void EnumField(const char* name, long long& value,
                 const std::vector<std::pair<std::string, long long>>& names) override;
  /// Fails on a key that no field took (other than `allowed`).
  void CheckAllUsed(std::initializer_list<const char*> allowed = {});

 private:
  const JsonIn& json_;
  ContentReader& reader_;
  // Field names are the literals of the Describe functions, so pointers to them stay valid; no
  // string is made unless a message needs it (a track reads thousands of fields).
  std::vector<const char*> used_;
  std::vector<const char*> known_;
};

/// Reads one file's root objects into a store. Every failure is a ContentError that names the file,
/// the object path, the component and the field it was found at.
class ContentReader final : public FieldReader {
 public:
  /// `label` starts every message: the file's path, or the object being tuned, whose `component`
  /// is the one read.
  explicit ContentReader(std::string label, std::string component = {})
      : label_(std::move(label)), component_(std::move(component)) {}

  [[noreturn]] void Fail(const std::string& message) override { throw ContentError(Where() + message); }
  void ResolveLater(const std::string& reference, const char* wanted,
                    std::function<bool(GameObject&)> assign) override;
  void ReadRecord(const JsonIn& json, const std::function<void(Fields&)>& describe) override;
  void CheckTemplate(const std::string& path) override;

  /// "file: Object/Path: Component.field: ", as far as the reader has got.
  std::string Where() const;
  void PushField(const char* name) { fieldPath_.push_back(name); }
  void PopField() { fieldPath_.pop_back(); }

  /// Reads {"objects": [...]} into `store`, then resolves the references between them.
  std::vector<GameObject*> ReadRoots(const JsonIn& file, ObjectStore& store);

 private:
  struct Pending {
    std::string reference;
    const char* wanted;
    std::function<bool(GameObject&)> assign;
    std::string where;
  };

  GameObject& ReadObject(const JsonIn& json, ObjectStore& store, Transform* parent);
  GameObject& MakeObject(const JsonIn& json, ObjectStore& store, Transform* parent);
  GameObject& PlaceTemplate(const JsonIn& json, ObjectStore& store, Transform* parent);
  void CheckRoomFor(const ObjectStore& store, size_t objects, size_t height);
  /// Levels of objects from `root` down, itself included.
  static size_t Height(const GameObject& root);
  void ReadCommon(const JsonIn& json, GameObject& object);
  void ReadTransform(const JsonIn& json, Transform& transform);
  glm::vec3& ReadVector(const char* name, const JsonIn& json, glm::vec3& value);
  void ReadComponent(const JsonIn& json, GameObject& object);
  void ReadFields(const JsonIn& fields, Component& component);
  void ReadOverrides(const JsonIn& set, GameObject& object);
  GameObject* Find(const std::string& reference, std::string& problem) const;
  void ResolveAll();

  std::string label_;
  std::vector<std::string> objectPath_;
  std::string component_;
  std::vector<const char*> fieldPath_;
  std::map<std::string, GameObject*> ids_;
  std::vector<GameObject*> roots_;
  std::vector<Pending> pending_;
};

}  // namespace engine::content
