// How every field type moves to and from the content format (JSON). Include it where a Describe is
// defined. Numbers are JSON numbers, vectors arrays ([x, y, z]; colours [r, g, b, a] in 0..1),
// object references strings ("Racer/Body/Rider" by path or "#rider" by id), templates their resource
// path, assets their name, records objects, lists arrays.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine {

/// A problem in content: names the file, object, component and field it was found at.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What codecs need while a file is read: where they are (for messages), object references
/// resolved once every object of the file exists, assets and templates by name.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  /// Throws ContentError "file: object: component.field: message".
  [[noreturn]] virtual void Fail(const std::string& message) = 0;
  /// `assign` runs once every object of the file exists, with the object the reference names; it
  /// returns false when that object lacks what the field wants (the reader then fails).
  virtual void ResolveLater(const std::string& reference, const char* wanted,
                            std::function<bool(GameObject&)> assign) = 0;
  /// Reads a record's fields from a JSON object (nested Describe).
  virtual void ReadRecord(const JsonIn& json, const std::function<void(Fields&)>& describe) = 0;
  /// Fails unless a template exists at `path`.
  virtual void CheckTemplate(const std::string& path) = 0;
};

/// What codecs need while a file is written: names for referenced objects and assets.
class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  /// "Path/To/Object" or "#id" for an object of the file being written; null for anything else.
  virtual Json ReferenceTo(const GameObject* object) = 0;
  /// A record's fields as a JSON object (nested Describe).
  virtual Json WriteRecord(const std::function<void(Fields&)>& describe) = 0;
};

/// A float as the files write it: the shortest decimal that reads back to the same float, a whole
/// number without a fraction. So dump, load and dump again give the same text, and no digit that
/// matters is lost. Throws ContentError for infinity and NaN, which no file can hold.
Json FloatJson(float value);
/// A double the same way: the shortest decimal that reads back to the same double.
Json DoubleJson(double value);

/// The number `j` holds, as a T (float or double); fails, naming the value, when `j` is no number
/// or lies outside what a T holds (a file's "1e39" never becomes an infinite float).
template <typename T>
T ReadReal(const JsonIn& j, FieldReader& r) {
  static_assert(std::is_floating_point_v<T>);
  if (!j.is_number()) r.Fail("expected a number, found " + j.dump());
  const double value = j.number();
  // For a float: the doubles that round to a finite float, FLT_MAX's own shortest text
  // ("3.4028235e+38", a little above it) included.
  constexpr double kLimit =
      std::is_same_v<T, float> ? 3.4028235677973366e38 : std::numeric_limits<double>::infinity();
  if (!(std::fabs(value) < kLimit))
    r.Fail(j.dump() + " is out of range: " + (std::is_same_v<T, float> ? "a float" : "a double") +
           " lies within " + (std::is_same_v<T, float> ? "±3.4e38" : "±1.8e308"));
  return static_cast<T>(value);
}

template <>
struct FieldCodec<bool> {
  static Json Write(bool v, FieldWriter&) { return v; }
  static void Read(const JsonIn& j, bool& v, FieldReader& r) {
    if (!j.is_boolean()) r.Fail("expected true or false, found " + j.dump());
    v = j.get<bool>();
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Json Write(T v, FieldWriter&) { return v; }
  // Only what T holds: a value it would wrap or cut could not be written back.
  static void Read(const JsonIn& j, T& v, FieldReader& r) {
    if (!j.is_number_integer()) r.Fail("expected a whole number, found " + j.dump());
    const bool negative = !j.is_number_unsigned() && j.integer() < 0;
    const bool fits =
        negative
            ? std::is_signed_v<T> && j.integer() >= static_cast<long long>(std::numeric_limits<T>::min())
            : j.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max());
    if (!fits)
      r.Fail("expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
             std::to_string(std::numeric_limits<T>::max()) + ", found " + j.dump());
    v = negative ? static_cast<T>(j.integer()) : static_cast<T>(j.get<unsigned long long>());
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static Json Write(T v, FieldWriter&) {
    if constexpr (std::is_same_v<T, float>)
      return FloatJson(v);
    else
      return DoubleJson(double(v));
  }
  static void Read(const JsonIn& j, T& v, FieldReader& r) { v = ReadReal<T>(j, r); }
};

template <>
struct FieldCodec<std::string> {
  static Json Write(const std::string& v, FieldWriter&) { return v; }
  static void Read(const JsonIn& j, std::string& v, FieldReader& r) {
    if (!j.is_string()) r.Fail("expected a string, found " + j.dump());
    v = j.get<std::string>();
  }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static Json Write(const V& v, FieldWriter&) {
    Json out = Json::array();
    for (int i = 0; i < N; ++i) out.push_back(FloatJson(v[i]));
    return out;
  }
  static void Read(const JsonIn& j, V& v, FieldReader& r) {
    if (!j.is_array() || j.size() != size_t(N))
      r.Fail("expected " + std::to_string(N) + " numbers, found " + j.dump());
    for (int i = 0; i < N; ++i) {
      if (!j[size_t(i)].is_number()) r.Fail("expected " + std::to_string(N) + " numbers, found " + j.dump());
      v[i] = ReadReal<float>(j[size_t(i)], r);
    }
  }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static Json Write(const std::vector<T>& list, FieldWriter& w) {
    Json out = Json::array();
    for (const T& item : list) out.push_back(FieldCodec<T>::Write(item, w));
    return out;
  }
  static void Read(const JsonIn& j, std::vector<T>& list, FieldReader& r) {
    if (!j.is_array()) r.Fail("expected a list, found " + j.dump());
    list.clear();
    // Sized first: references inside the items are resolved later through their addresses.
    list.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], list[i], r);
  }
};

/// Object and component references: to the object's path or id within the same file.
template <typename T>
struct FieldCodec<Ref<T>> {
  static Json Write(const Ref<T>& ref, FieldWriter& w) {
    const T* target = ref.Get();
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return w.ReferenceTo(target);
    } else {
      return w.ReferenceTo(&target->gameObject());
    }
  }
  static void Read(const JsonIn& j, Ref<T>& ref, FieldReader& r) {
    ref = nullptr;
    if (j.is_null()) return;
    if (!j.is_string())
      r.Fail("expected an object reference (\"Path/To/Object\" or \"#id\"), found " + j.dump());
    Ref<T>* field = &ref;
    if constexpr (std::is_same_v<T, GameObject>) {
      r.ResolveLater(std::string(j.string()), "an object", [field](GameObject& object) {
        *field = &object;
        return true;
      });
    } else {
      r.ResolveLater(std::string(j.string()), typeid(T).name(), [field](GameObject& object) {
        T* component = object.GetComponent<T>();
        *field = component;
        return component != nullptr;
      });
    }
  }
};

template <>
struct FieldCodec<TemplateRef> {
  static Json Write(const TemplateRef& ref, FieldWriter&);
  static void Read(const JsonIn& j, TemplateRef& ref, FieldReader& r);
};

/// Named assets held by shared pointer: clips, meshes, materials, mixers and their groups.
template <typename T>
requires AssetKind<std::remove_const_t<T>>
struct FieldCodec<std::shared_ptr<T>> {
  using Asset = std::remove_const_t<T>;
  static Json Write(const std::shared_ptr<T>& asset, FieldWriter&) {
    if (!asset) return nullptr;
    const std::string name = Assets::NameOf<Asset>(asset.get());
    return name.empty() ? Json(nullptr) : Json(name);
  }
  static void Read(const JsonIn& j, std::shared_ptr<T>& asset, FieldReader& r) {
    asset = nullptr;
    if (j.is_null()) return;
    if (!j.is_string())
      r.Fail("expected the name of a " + std::string(AssetTraits<Asset>::kKind) + ", found " + j.dump());
    asset = Assets::Find<Asset>(std::string(j.string()));
    if (!asset)
      r.Fail("no " + std::string(AssetTraits<Asset>::kKind) + " named \"" + std::string(j.string()) + "\"");
  }
};

/// Named assets that live for the program's run and are held by plain pointer (sprites).
template <typename T>
requires AssetKind<std::remove_const_t<T>>
struct FieldCodec<T*> {
  using Asset = std::remove_const_t<T>;
  static Json Write(T* asset, FieldWriter&) {
    if (!asset) return nullptr;
    const std::string name = Assets::NameOf<Asset>(asset);
    return name.empty() ? Json(nullptr) : Json(name);
  }
  static void Read(const JsonIn& j, T*& asset, FieldReader& r) {
    asset = nullptr;
    if (j.is_null()) return;
    if (!j.is_string())
      r.Fail("expected the name of a " + std::string(AssetTraits<Asset>::kKind) + ", found " + j.dump());
    asset = Assets::Find<Asset>(std::string(j.string())).get();
    if (!asset)
      r.Fail("no " + std::string(AssetTraits<Asset>::kKind) + " named \"" + std::string(j.string()) + "\"");
  }
};

/// Records: plain structs that describe their own fields.
template <DescribedRecord T>
struct FieldCodec<T> {
  static Json Write(const T& record, FieldWriter& w) {
    return w.WriteRecord([&record](Fields& f) { const_cast<T&>(record).Describe(f); });
  }
  static void Read(const JsonIn& j, T& record, FieldReader& r) {
    if (!j.is_object()) r.Fail("expected an object of fields, found " + j.dump());
    r.ReadRecord(j, [&record](Fields& f) { record.Describe(f); });
  }
};

}  // namespace engine
