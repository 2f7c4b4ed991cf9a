// A parsed content file as the reader walks it: read-only values in one flat array, so a track of a
// thousand objects parses without an allocation per value and goes in one free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class JsonDocument;

/// One value of a JsonDocument; valid while its document lives. Objects keep their members in file
/// order and look keys up by a scan (content objects have a handful of keys).
class JsonIn {
 public:
  enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool is_boolean() const { return kind_ == Kind::Boolean; }
  bool is_number() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float; }
  bool is_number_integer() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
  bool is_number_unsigned() const { return kind_ == Kind::Unsigned; }
  bool is_string() const { return kind_ == Kind::String; }
  bool is_array() const { return kind_ == Kind::Array; }
  bool is_object() const { return kind_ == Kind::Object; }

  bool boolean() const { return value_.boolean; }
  /// The number as a double, whatever its kind (0 for other values).
  double number() const;
  /// A whole number (a float is truncated).
  long long integer() const;
  /// The text of a string value (empty for other values).
  std::string_view string() const;
  /// Arithmetic types and std::string, as nlohmann's get does.
  template <typename T>
  T get() const {
    if constexpr (std::is_same_v<T, bool>) return boolean();
    else if constexpr (std::is_same_v<T, std::string>) return std::string(string());
    else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(number());
    else if constexpr (std::is_unsigned_v<T>) return static_cast<T>(kind_ == Kind::Unsigned ? value_.whole : integer());
    else return static_cast<T>(integer());
  }

  /// Items of an array or members of an object; 0 for other values.
  size_t size() const { return is_array() || is_object() ? count_ : 0; }
  bool empty() const { return size() == 0; }
  /// An item of an array, or the value of an object's member by position.
  const JsonIn& operator[](size_t index) const;
  /// The key of an object's member by position.
  std::string_view key(size_t index) const;
  /// The value of an object's member, or nullptr.
  const JsonIn* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  /// The value as compact JSON text (for messages).
  std::string dump() const;
  /// The value as a nlohmann document (tuning, tests).
  nlohmann::ordered_json ToJson() const;

 private:
  friend class JsonDocument;
  friend class JsonBuilder;
  const JsonDocument* document_ = nullptr;
  Kind kind_ = Kind::Null;
  uint32_t count_ = 0;       // items or members
  uint32_t keyOffset_ = 0;   // this value's key in its object, in the document's text
  uint32_t keyLength_ = 0;
  union {
    bool boolean;
    long long integer;
    unsigned long long whole;
    double real;
    uint32_t first;  // containers: index of the first item in the document's values
    struct {
      uint32_t offset, length;
    } text;
  } value_{};
};

/// A whole parsed file. Movable; the values refer to it, so keep it while reading.
class JsonDocument {
 public:
  JsonDocument() = default;
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  /// Parses JSON text. On invalid text throws nlohmann's parse_error (with the byte offset).
  static JsonDocument Parse(std::string_view text);
  /// The quick reader alone: false, and `document` unusable, for text it leaves to the full parser
  /// (anything invalid, a byte order mark, numbers out of range, very deep nesting).
  static bool ParseQuick(std::string_view text, JsonDocument& document);
  /// The same values as a nlohmann document.
  static JsonDocument From(const nlohmann::ordered_json& json);

  const JsonIn& root() const { return values_.back(); }

 private:
  friend class JsonIn;
  friend class JsonBuilder;
  void Rebind();
  std::vector<JsonIn> values_;  // children before their container; the root last
  std::string text_;            // every string and key, back to back
};

}  // namespace engine
