// A parsed content file as the reader walks it: read-only values in one flat array, so a track of a
// thousand objects parses without an allocation per value and goes in one free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class JsonDocument;

/// One value of a JsonDocument; valid while its document lives. Objects keep their members in file
/// order and look keys up by a scan (content objects have a handful of keys).
class JsonIn {
 public:
  /// OutOfRange is a number too large for a double ("1e400"), kept as written so that the field
  /// that gets it can say so; it reads as plus or minus infinity.
  enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, OutOfRange, String, Array, Object };

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool is_boolean() const { return kind_ == Kind::Boolean; }
  bool is_number() const {
    return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float ||
           kind_ == Kind::OutOfRange;
  }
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
    if constexpr (std::is_same_v<T, bool>)
      return boolean();
    else if constexpr (std::is_same_v<T, std::string>)
      return std::string(string());
    else if constexpr (std::is_floating_point_v<T>)
      return static_cast<T>(number());
    else if constexpr (std::is_unsigned_v<T>)
      return static_cast<T>(kind_ == Kind::Unsigned ? value_.whole : integer());
    else
      return static_cast<T>(integer());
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

  /// The value as compact JSON text, for messages: cut after about `maxBytes` (with "..."), and a
  /// number out of range as written.
  std::string dump(size_t maxBytes = 200) const;
  /// The value as a nlohmann document (tests); a number out of range becomes an infinite double.
  nlohmann::ordered_json ToJson() const;

 private:
  friend class JsonDocument;
  friend class JsonBuilder;
  std::string_view OutOfRangeText() const;
  void DumpTo(std::string& out, size_t maxBytes) const;

  const JsonDocument* document_ = nullptr;
  Kind kind_ = Kind::Null;
  uint32_t count_ = 0;      // items or members
  uint32_t keyOffset_ = 0;  // this value's key in its object, in the document's text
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

/// Text the reader refuses: invalid JSON (with the full parser's message) or past a limit below.
class JsonError : public std::runtime_error {
 public:
  JsonError(const std::string& message, size_t byte) : std::runtime_error(message), byte_(byte) {}
  /// Where in the text, from 0.
  size_t byte() const { return byte_; }

 private:
  size_t byte_;
};

/// A whole parsed file. Movable; the values refer to it, so keep it while reading.
class JsonDocument {
 public:
  /// Limits far above what any content needs, so that no file can exhaust the stack or the memory
  /// of whatever walks the document later: every later stage may recurse kMaxDepth deep.
  static constexpr int kMaxDepth = 512;                ///< arrays and objects inside each other
  static constexpr size_t kMaxStringBytes = 64 << 10;  ///< one string or key, in bytes
  static constexpr size_t kMaxItems = 100000;          ///< items of one array or members of one object

  JsonDocument() = default;
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  /// Parses JSON text (RFC 8259, a leading byte order mark allowed). Throws JsonError on invalid
  /// text, with the full parser's message and offset, and on text past the limits above.
  static JsonDocument Parse(std::string_view text);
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
