/*
 * Parses JSON text into one flat array of values plus one string holding the text of all keys and
 * strings. JsonBuilder takes the parser's events and fills both: a container is stored as the
 * index of its first item and a count, a string as offset and length. The accessors of JsonIn read
 * through its document_ pointer, so a value is usable only while its document lives, and a move of
 * the document has to repoint its values.
 */
#include "engine/core/JsonIn.h"

#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {
// Handed out by reference for an index past the end, so such a lookup neither throws nor reads
// outside values_.
const JsonIn kNull{};
}  // namespace

// Builds a document from the parser's events: finished values wait on a stack; when a container
// closes, its items move into the document's values side by side and the container takes their
// place on the stack.
class JsonBuilder {
 public:
  using Json = nlohmann::ordered_json;
  explicit JsonBuilder(JsonDocument& document) : document_(document) {}

  bool null() { return Push(JsonIn::Kind::Null); }
  bool boolean(bool value) {
    JsonIn& made = Add(JsonIn::Kind::Boolean);
    made.value_.boolean = value;
    return true;
  }
  bool number_integer(Json::number_integer_t value) {
    JsonIn& made = Add(JsonIn::Kind::Integer);
    made.value_.integer = value;
    return true;
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    JsonIn& made = Add(JsonIn::Kind::Unsigned);
    made.value_.whole = value;
    return true;
  }
  bool number_float(Json::number_float_t value, const Json::string_t&) {
    JsonIn& made = Add(JsonIn::Kind::Float);
    made.value_.real = value;
    return true;
  }
  bool string(Json::string_t& value) {
    JsonIn& made = Add(JsonIn::Kind::String);
    made.value_.text = Store(value);
    return true;
  }
  bool binary(Json::binary_t&) { return false; }
  // The name waits in key_ until the member's value is added or its container opens.
  bool key(Json::string_t& value) {
    key_ = Store(value);
    return true;
  }
  bool start_object(size_t) { return Open(JsonIn::Kind::Object); }
  bool end_object() { return Close(); }
  bool start_array(size_t) { return Open(JsonIn::Kind::Array); }
  bool end_array() { return Close(); }
  // Throws instead of returning false, so a syntax error leaves Parse as nlohmann's own
  // parse_error; other parser errors become a runtime_error with the same message.
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& error) {
    if (const auto* parse = dynamic_cast<const Json::parse_error*>(&error)) throw *parse;
    throw std::runtime_error(error.what());
  }

  // The root is appended after everything below it, so it is the last element of values_.
  void Finish() {
    if (stack_.size() != 1) throw std::runtime_error("json: no value");
    document_.values_.push_back(stack_.back());
  }

 private:
  struct Frame {
    size_t start;
    JsonIn::Kind kind;
    decltype(JsonIn::value_.text) key;
  };

  // Returns an offset rather than a pointer, since text_ may reallocate as it grows.
  decltype(JsonIn::value_.text) Store(const std::string& value) {
    const auto offset = uint32_t(document_.text_.size());
    document_.text_ += value;
    return {offset, uint32_t(value.size())};
  }
  JsonIn& Add(JsonIn::Kind kind) {
    JsonIn& made = stack_.emplace_back();
    made.kind_ = kind;
    made.keyOffset_ = key_.offset;
    made.keyLength_ = key_.length;
    key_ = {};
    return made;
  }
  bool Push(JsonIn::Kind kind) {
    Add(kind);
    return true;
  }
  bool Open(JsonIn::Kind kind) {
    // The container's own name is kept in the frame until Close. It is then cleared, or in
    // {"a":[1]} the 1 would carry the name a.
    frames_.push_back({stack_.size(), kind, key_});
    key_ = {};
    return true;
  }
  // Inner containers have already moved their items out, so the stack above frame.start holds
  // direct children only, and they land side by side. For {"a":[1,2],"b":3} the array closes with
  // first 0 and count 2; the object then appends the array and the 3, giving first 2 and count 2,
  // and Finish puts the object at index 4.
  bool Close() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    auto& values = document_.values_;
    const auto first = uint32_t(values.size());
    values.insert(values.end(), stack_.begin() + long(frame.start), stack_.end());
    const auto count = uint32_t(stack_.size() - frame.start);
    stack_.resize(frame.start);
    // Names read inside the container have overwritten key_, so its own is restored before Add
    // uses it.
    key_ = frame.key;
    JsonIn& made = Add(frame.kind);
    made.count_ = count;
    made.value_.first = first;
    return true;
  }

  JsonDocument& document_;
  std::vector<JsonIn> stack_;
  std::vector<Frame> frames_;
  decltype(JsonIn::value_.text) key_{};
};

JsonDocument::JsonDocument(JsonDocument&& other) noexcept
    : values_(std::move(other.values_)), text_(std::move(other.text_)) {
  Rebind();
}

JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept {
  values_ = std::move(other.values_);
  text_ = std::move(other.text_);
  Rebind();
  return *this;
}

// Without this, the values of a moved document would still read through the old object's address.
void JsonDocument::Rebind() {
  for (JsonIn& value : values_) value.document_ = this;
}

JsonDocument JsonDocument::Parse(std::string_view text) {
  JsonDocument document;
  document.values_.reserve(text.size() / 8);  // about one value per eight bytes of content
  JsonBuilder builder(document);
  nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &builder);
  builder.Finish();
  document.Rebind();
  return document;
}

// Goes through text, so number kinds are chosen afresh: a signed 5 comes back as Unsigned.
JsonDocument JsonDocument::From(const nlohmann::ordered_json& json) { return Parse(json.dump()); }

double JsonIn::number() const {
  switch (kind_) {
    case Kind::Integer: return double(value_.integer);
    case Kind::Unsigned: return double(value_.whole);
    case Kind::Float: return value_.real;
    default: return 0;
  }
}

// Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2; a value that is no number gives
// 0.
long long JsonIn::integer() const {
  switch (kind_) {
    case Kind::Integer: return value_.integer;
    case Kind::Unsigned: return static_cast<long long>(value_.whole);
    case Kind::Float: return static_cast<long long>(value_.real);
    default: return 0;
  }
}

// The view points into the document's text, so it must not outlive the document or be kept across
// a move of it.
std::string_view JsonIn::string() const {
  if (kind_ != Kind::String) return {};
  return std::string_view(document_->text_).substr(value_.text.offset, value_.text.length);
}

const JsonIn& JsonIn::operator[](size_t index) const {
  if (index >= size()) return kNull;
  return document_->values_[value_.first + index];
}

std::string_view JsonIn::key(size_t index) const {
  if (!is_object() || index >= count_) return {};
  const JsonIn& member = document_->values_[value_.first + index];
  return std::string_view(document_->text_).substr(member.keyOffset_, member.keyLength_);
}

// Scans in document order, so the first match wins on a repeated name, whereas ToJson keeps the
// last value.
const JsonIn* JsonIn::find(std::string_view name) const {
  if (!is_object()) return nullptr;
  for (size_t i = 0; i < count_; ++i)
    if (key(i) == name) return &document_->values_[value_.first + i];
  return nullptr;
}

nlohmann::ordered_json JsonIn::ToJson() const {
  switch (kind_) {
    case Kind::Null: return nullptr;
    case Kind::Boolean: return value_.boolean;
    case Kind::Integer: return value_.integer;
    case Kind::Unsigned: return value_.whole;
    case Kind::Float: return value_.real;
    case Kind::String: return std::string(string());
    case Kind::Array: {
      nlohmann::ordered_json out = nlohmann::ordered_json::array();
      for (size_t i = 0; i < count_; ++i) out.push_back((*this)[i].ToJson());
      return out;
    }
    case Kind::Object: {
      nlohmann::ordered_json out = nlohmann::ordered_json::object();
      for (size_t i = 0; i < count_; ++i) out[std::string(key(i))] = (*this)[i].ToJson();
      return out;
    }
  }
  return nullptr;
}

std::string JsonIn::dump() const { return ToJson().dump(); }

}  // namespace engine
