#include "engine/core/JsonIn.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {
const JsonIn kNull{};
}  // namespace

// Builds a document from parse events: finished values wait on a stack; when a container closes,
// its items move into the document's values side by side and the container takes their place on
// the stack. Strings and keys live in the document's text; events name them by their span there.
class JsonBuilder {
 public:
  using Span = decltype(JsonIn::value_.text);
  explicit JsonBuilder(JsonDocument& document) : document_(document) {}

  void Null() { Add(JsonIn::Kind::Null); }
  void Boolean(bool value) { Add(JsonIn::Kind::Boolean).value_.boolean = value; }
  void Integer(long long value) { Add(JsonIn::Kind::Integer).value_.integer = value; }
  void Unsigned(unsigned long long value) { Add(JsonIn::Kind::Unsigned).value_.whole = value; }
  void Float(double value) { Add(JsonIn::Kind::Float).value_.real = value; }
  void String(Span text) { Add(JsonIn::Kind::String).value_.text = text; }
  void Key(Span text) { key_ = text; }
  void Open(JsonIn::Kind kind) {
    frames_.push_back({stack_.size(), kind, key_});
    key_ = {};
  }
  void Close() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    auto& values = document_.values_;
    const auto first = uint32_t(values.size());
    values.insert(values.end(), stack_.begin() + long(frame.start), stack_.end());
    const auto count = uint32_t(stack_.size() - frame.start);
    stack_.resize(frame.start);
    key_ = frame.key;
    JsonIn& made = Add(frame.kind);
    made.count_ = count;
    made.value_.first = first;
  }
  /// The document's text, where the reader decodes strings and keys in place.
  std::string& text() { return document_.text_; }

  void Finish() {
    if (stack_.size() != 1) throw std::runtime_error("json: no value");
    document_.values_.push_back(stack_.back());
  }

 private:
  struct Frame {
    size_t start;
    JsonIn::Kind kind;
    Span key;
  };

  JsonIn& Add(JsonIn::Kind kind) {
    JsonIn& made = stack_.emplace_back();
    made.kind_ = kind;
    made.keyOffset_ = key_.offset;
    made.keyLength_ = key_.length;
    key_ = {};
    return made;
  }

  JsonDocument& document_;
  std::vector<JsonIn> stack_;
  std::vector<Frame> frames_;
  Span key_{};
};

namespace {

// nlohmann's event interface over the builder, for the text the quick reader leaves to it.
class SaxToBuilder {
 public:
  using Json = nlohmann::ordered_json;
  explicit SaxToBuilder(JsonBuilder& builder) : builder_(builder) {}

  bool null() {
    builder_.Null();
    return true;
  }
  bool boolean(bool value) {
    builder_.Boolean(value);
    return true;
  }
  bool number_integer(Json::number_integer_t value) {
    builder_.Integer(value);
    return true;
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    builder_.Unsigned(value);
    return true;
  }
  bool number_float(Json::number_float_t value, const Json::string_t&) {
    builder_.Float(value);
    return true;
  }
  bool string(Json::string_t& value) {
    builder_.String(Store(value));
    return true;
  }
  bool binary(Json::binary_t&) { return false; }
  bool key(Json::string_t& value) {
    builder_.Key(Store(value));
    return true;
  }
  bool start_object(size_t) {
    builder_.Open(JsonIn::Kind::Object);
    return true;
  }
  bool end_object() {
    builder_.Close();
    return true;
  }
  bool start_array(size_t) {
    builder_.Open(JsonIn::Kind::Array);
    return true;
  }
  bool end_array() {
    builder_.Close();
    return true;
  }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& error) {
    if (const auto* parse = dynamic_cast<const Json::parse_error*>(&error)) throw *parse;
    throw std::runtime_error(error.what());
  }

 private:
  JsonBuilder::Span Store(const std::string& value) {
    std::string& text = builder_.text();
    const auto offset = uint32_t(text.size());
    text += value;
    return {offset, uint32_t(value.size())};
  }
  JsonBuilder& builder_;
};

// The quick path: one pass over the bytes, numbers by from_chars, strings decoded straight into
// the document's text. It accepts exactly the JSON it is sure of and declines the rest (a byte
// order mark, numbers out of range, nesting deeper than kMaxDepth, and every invalid text); the
// full parser then reads what is valid and reports what is not, with its messages and offsets.
class QuickReader {
 public:
  QuickReader(std::string_view text, JsonBuilder& builder)
      : at_(text.data()), end_(text.data() + text.size()), builder_(builder) {}

  bool Read() {
    SkipSpace();
    if (!Value(0)) return false;
    SkipSpace();
    return at_ == end_;
  }

 private:
  static constexpr int kMaxDepth = 512;

  bool Value(int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{': return Container(depth, JsonIn::Kind::Object, '}');
      case '[': return Container(depth, JsonIn::Kind::Array, ']');
      case '"': {
        JsonBuilder::Span text;
        if (!String(text)) return false;
        builder_.String(text);
        return true;
      }
      case 't':
        if (!Literal("true")) return false;
        builder_.Boolean(true);
        return true;
      case 'f':
        if (!Literal("false")) return false;
        builder_.Boolean(false);
        return true;
      case 'n':
        if (!Literal("null")) return false;
        builder_.Null();
        return true;
      default: return Number();
    }
  }

  bool Container(int depth, JsonIn::Kind kind, char close) {
    if (depth >= kMaxDepth) return false;
    ++at_;
    builder_.Open(kind);
    SkipSpace();
    if (Eat(close)) {
      builder_.Close();
      return true;
    }
    for (;;) {
      if (kind == JsonIn::Kind::Object && !Key()) return false;
      if (!Value(depth + 1)) return false;
      SkipSpace();
      if (Eat(',')) {
        SkipSpace();
        continue;
      }
      if (!Eat(close)) return false;
      builder_.Close();
      return true;
    }
  }

  bool Key() {
    JsonBuilder::Span text;
    if (at_ == end_ || *at_ != '"' || !String(text)) return false;
    builder_.Key(text);
    SkipSpace();
    if (!Eat(':')) return false;
    SkipSpace();
    return true;
  }

  bool String(JsonBuilder::Span& span) {
    ++at_;  // the opening quote
    std::string& out = builder_.text();
    const size_t start = out.size();
    for (;;) {
      const char* run = at_;
      while (at_ != end_ && Plain(*at_)) ++at_;
      out.append(run, at_);
      if (at_ == end_) return false;
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') break;
      if (c < 0x20) return false;  // control characters must be escaped
      if (!(c == '\\' ? Escape(out) : Utf8Sequence(out))) return false;
    }
    ++at_;
    span = {uint32_t(start), uint32_t(out.size() - start)};
    return true;
  }

  static bool Plain(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
  }

  bool Escape(std::string& out) {
    if (end_ - at_ < 2) return false;
    const char kind = at_[1];
    at_ += 2;
    switch (kind) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': return CodePoint(out);
      default: return false;
    }
  }

  // \uXXXX, a surrogate pair as two of them, written out as UTF-8.
  bool CodePoint(std::string& out) {
    uint32_t code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate alone
    if (code >= 0xD800 && code <= 0xDBFF) {
      uint32_t low = 0;
      if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
      at_ += 2;
      if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, code);
    return true;
  }

  bool Hex4(uint32_t& code) {
    if (end_ - at_ < 4) return false;
    const auto [last, error] = std::from_chars(at_, at_ + 4, code, 16);
    if (error != std::errc() || last != at_ + 4) return false;
    at_ += 4;
    return true;
  }

  static void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }

  // One well-formed UTF-8 sequence of two to four bytes, copied as it is: no overlong forms, no
  // surrogates, nothing past U+10FFFF.
  bool Utf8Sequence(std::string& out) {
    const auto byte = [this](long i) { return static_cast<unsigned char>(at_[i]); };
    const unsigned char lead = byte(0);
    long length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return false;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (end_ - at_ < length || byte(1) < low || byte(1) > high) return false;
    for (long i = 2; i < length; ++i)
      if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
    out.append(at_, size_t(length));
    at_ += length;
    return true;
  }

  bool Number() {
    const char* start = at_;
    Eat('-');
    if (!Eat('0') && !Digits()) return false;  // no leading zeros: "01" stops after the 0
    bool fraction = false;
    if (Eat('.')) {
      if (!Digits()) return false;
      fraction = true;
    }
    if (Eat('e') || Eat('E')) {
      if (!Eat('+')) Eat('-');
      if (!Digits()) return false;
      fraction = true;
    }
    if (fraction) return Parsed<double>(start, [this](double v) { builder_.Float(v); });
    if (*start == '-') return Parsed<long long>(start, [this](long long v) { builder_.Integer(v); });
    return Parsed<unsigned long long>(start, [this](unsigned long long v) { builder_.Unsigned(v); });
  }

  // Out of range (a whole number past 64 bits, a float past double) is left to the full parser.
  template <typename T, typename Emit>
  bool Parsed(const char* start, Emit emit) {
    T value{};
    const auto [last, error] = std::from_chars(start, at_, value);
    if (error != std::errc() || last != at_) return false;
    emit(value);
    return true;
  }

  bool Digits() {
    const char* first = at_;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
    return at_ != first;
  }

  bool Literal(std::string_view word) {
    if (size_t(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool Eat(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  const char* at_;
  const char* end_;
  JsonBuilder& builder_;
};

}  // namespace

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

void JsonDocument::Rebind() {
  for (JsonIn& value : values_) value.document_ = this;
}

bool JsonDocument::ParseQuick(std::string_view text, JsonDocument& document) {
  document = JsonDocument();
  document.values_.reserve(text.size() / 8);  // about one value per eight bytes of content
  JsonBuilder builder(document);
  if (!QuickReader(text, builder).Read()) return false;
  builder.Finish();
  document.Rebind();
  return true;
}

JsonDocument JsonDocument::Parse(std::string_view text) {
  JsonDocument document;
  if (ParseQuick(text, document)) return document;
  document = JsonDocument();
  JsonBuilder builder(document);
  SaxToBuilder events(builder);
  nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &events);
  builder.Finish();
  document.Rebind();
  return document;
}

JsonDocument JsonDocument::From(const nlohmann::ordered_json& json) { return Parse(json.dump()); }

double JsonIn::number() const {
  switch (kind_) {
    case Kind::Integer: return double(value_.integer);
    case Kind::Unsigned: return double(value_.whole);
    case Kind::Float: return value_.real;
    default: return 0;
  }
}

long long JsonIn::integer() const {
  switch (kind_) {
    case Kind::Integer: return value_.integer;
    case Kind::Unsigned: return static_cast<long long>(value_.whole);
    case Kind::Float: return static_cast<long long>(value_.real);
    default: return 0;
  }
}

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
