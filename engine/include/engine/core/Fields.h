// The one description of a component's public fields, used to load, dump and tune it.
//
//   void BodyMover::Describe(engine::Fields& f) {
//     f("defaultSpeed", defaultSpeed);
//     f("rocket", rocket);                 // Ref<GameObject>: an object of the same file
//     f("playerRagdoll", playerRagdoll);   // TemplateRef: another template by resource path
//     f("hitWallSound", hitWallSound);     // std::shared_ptr<AudioClip>: an asset by name
//     f.Enum("mode", mode, {{"Both", Mode::Both}, {"Horizontal", Mode::Horizontal}});
//   }
//
// A field is any type with a FieldCodec: numbers, bools, strings, glm vectors (colours are vec4),
// enums through Enum, Ref<T> to objects and components of the same file, TemplateRef, named assets
// (Assets.h), records (structs with their own `void Describe(Fields&)`), and std::vector of any of
// these. The visitor never sees the component's private runtime state: keep that out of Describe.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/JsonIn.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;
class FieldReader;
class FieldWriter;

using Json = nlohmann::ordered_json;

/// A template by resource path ("Effects/HitWall"), or a code-built template's root given directly
/// (tests). The template is loaded on first use and kept for the engine's life.
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::string path) : path_(std::move(path)) {}
  /// A code-built template (or any object) used as a template; dumps as its registered path.
  explicit TemplateRef(GameObject& root);

  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty() && !direct_; }
  /// The template's root object, or nullptr when the path names no template (logged once).
  GameObject* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const TemplateRef& a, const TemplateRef& b) {
    return a.path_ == b.path_ && a.direct_ == b.direct_;
  }

 private:
  std::string path_;
  Ref<GameObject> direct_;
};

/// How one field type is read from and written to the content format. Specialised in FieldCodecs.h
/// for every supported type; a missing specialisation is a compile error naming the type.
template <typename T, typename Enable = void>
struct FieldCodec;

/// One field as the visitors see it: its name, where it lives and how to move it to and from JSON.
struct FieldAccess {
  const char* name = "";
  void* value = nullptr;
  const std::type_info* type = nullptr;
  Json (*write)(const void* value, FieldWriter& writer) = nullptr;
  void (*read)(const JsonIn& json, void* value, FieldReader& reader) = nullptr;
};

/// The visitor a component's Describe receives. Loading, dumping, tuning and content checks are
/// all visitors; Describe lists each field once, in declaration order.
class Fields {
 public:
  virtual ~Fields() = default;

  template <typename T>
  Fields& operator()(const char* name, T& value) {
    FieldAccess access;
    access.name = name;
    access.value = &value;
    access.type = &typeid(T);
    access.write = [](const void* v, FieldWriter& w) {
      return FieldCodec<T>::Write(*static_cast<const T*>(v), w);
    };
    access.read = [](const JsonIn& j, void* v, FieldReader& r) {
      FieldCodec<T>::Read(j, *static_cast<T*>(v), r);
    };
    Field(access);
    return *this;
  }

  /// An enumeration stored by name. `names` pairs every value with its name in the files.
  template <typename E>
  Fields& Enum(const char* name, E& value, std::initializer_list<std::pair<const char*, E>> names) {
    static_assert(std::is_enum_v<E>);
    std::vector<std::pair<std::string, long long>> table;
    for (const auto& [text, v] : names) table.emplace_back(text, static_cast<long long>(v));
    long long raw = static_cast<long long>(value);
    EnumField(name, raw, table);
    value = static_cast<E>(raw);
    return *this;
  }

  /// Visits one field; implemented by the visitors.
  virtual void Field(const FieldAccess& access) = 0;
  /// Visits an enumeration held as its underlying number.
  virtual void EnumField(const char* name, long long& value,
                         const std::vector<std::pair<std::string, long long>>& names) = 0;
};

/// Records a type with `void Describe(Fields&)` (a path record, a particle burst) as a field.
template <typename T>
concept DescribedRecord = requires(T& record, Fields& fields) {
  record.Describe(fields);
}
&&!std::is_base_of_v<Component, T>;

}  // namespace engine
