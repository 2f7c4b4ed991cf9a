#include "engine/core/JsonIn.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {
// Handed out by reference for an index past the end, so such a lookup neither throws nor reads
// outside values_.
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
  void OutOfRange(Span text) { Add(JsonIn::Kind::OutOfRange).value_.text = text; }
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

  void Finish() { document_.values_.push_back(stack_.back()); }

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

// The full parser's events, all ignored but the error: run over text the reader declined, for the
// message and offset a person reads.
class ErrorFinder {
 public:
  using Json = nlohmann::ordered_json;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
  bool string(Json::string_t&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool key(Json::string_t&) { return true; }
  bool start_object(size_t) { return true; }
  bool end_object() { return true; }
  bool start_array(size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(size_t byte, const std::string&, const nlohmann::detail::exception& error) {
    // A number too large for a double stops the full parser but not the reader: the reader's own
    // place is the one to report then.
    if (dynamic_cast<const Json::parse_error*>(&error)) {
      found = true;
      message = error.what();
      at = byte;
    }
    return false;
  }

  bool found = false;
  std::string message;
  size_t at = 0;
};

[[noreturn]] void ThrowInvalid(std::string_view text, size_t declinedAt) {
  ErrorFinder finder;
  nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &finder);
  if (finder.found) throw JsonError(finder.message, finder.at);
  throw JsonError("not valid JSON at byte " + std::to_string(declinedAt), declinedAt);
}

// One pass over the bytes, numbers by from_chars, strings decoded straight into the document's
// text. It reads exactly the JSON the full parser reads (and numbers too large for a double, which
// the fields refuse by name) and declines every invalid text, which the full parser then explains;
// text past the document's limits it refuses itself, at the place it passes them.
class Reader {
 public:
  Reader(std::string_view text, JsonBuilder& builder)
      : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()), builder_(builder) {}

  /// False where the text stops being valid JSON (then at() is where).
  bool Read() {
    SkipByteOrderMark();
    SkipSpace();
    if (!Value(0)) return false;
    SkipSpace();
    return at_ == end_;
  }
  size_t at() const { return size_t(at_ - begin_); }

 private:
  [[noreturn]] void Refuse(const std::string& what) const { throw JsonError(what, at()); }

  bool Value(int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return Container(depth, JsonIn::Kind::Object, '}');
      case '[':
        return Container(depth, JsonIn::Kind::Array, ']');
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
      default:
        return Number();
    }
  }

  bool Container(int depth, JsonIn::Kind kind, char close) {
    if (depth >= JsonDocument::kMaxDepth)
      Refuse("lists and objects nested deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels");
    ++at_;
    builder_.Open(kind);
    SkipSpace();
    if (Eat(close)) {
      builder_.Close();
      return true;
    }
    for (size_t items = 1;; ++items) {
      if (items > JsonDocument::kMaxItems)
        Refuse(
            std::string(kind == JsonIn::Kind::Object ? "an object of more than " : "a list of more than ") +
            std::to_string(JsonDocument::kMaxItems) + (kind == JsonIn::Kind::Object ? " members" : " items"));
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
      if (out.size() - start > JsonDocument::kMaxStringBytes)
        Refuse("a string of more than " + std::to_string(JsonDocument::kMaxStringBytes) + " bytes");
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
      case '"':
        out += '"';
        return true;
      case '\\':
        out += '\\';
        return true;
      case '/':
        out += '/';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        return CodePoint(out);
      default:
        return false;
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
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4;
    else
      return false;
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
    if (!fraction && *start == '-' && Whole<long long>(start, [this](long long v) { builder_.Integer(v); }))
      return true;
    if (!fraction && *start != '-' &&
        Whole<unsigned long long>(start, [this](unsigned long long v) { builder_.Unsigned(v); }))
      return true;
    Real(start);  // a fraction, an exponent, or a whole number past 64 bits (a float, as in the full parser)
    return true;
  }

  // False when the whole number does not fit in T.
  template <typename T, typename Emit>
  bool Whole(const char* start, Emit emit) {
    T value{};
    if (std::from_chars(start, at_, value).ec != std::errc()) return false;
    emit(value);
    return true;
  }

  void Real(const char* start) {
    double value = 0;
    if (std::from_chars(start, at_, value).ec == std::errc()) {
      builder_.Float(value);
      return;
    }
    // Out of range: too small reads as the nearest double (0 or a subnormal), as strtod gives it;
    // too large stays as written, for the field that gets it to refuse by name.
    const std::string literal(start, at_);
    value = std::strtod(literal.c_str(), nullptr);
    if (std::isfinite(value)) {
      builder_.Float(value);
      return;
    }
    std::string& text = builder_.text();
    const auto offset = uint32_t(text.size());
    text += literal;
    builder_.OutOfRange({offset, uint32_t(literal.size())});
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

  void SkipByteOrderMark() {
    if (end_ - at_ >= 3 && std::string_view(at_, 3) == "\xEF\xBB\xBF") at_ += 3;
  }

  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  const char* begin_;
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

// Without this, the values of a moved document would still read through the old object's address.
void JsonDocument::Rebind() {
  for (JsonIn& value : values_) value.document_ = this;
}

JsonDocument JsonDocument::Parse(std::string_view text) {
  JsonDocument document;
  document.values_.reserve(text.size() / 8);  // about one value per eight bytes of content
  JsonBuilder builder(document);
  Reader reader(text, builder);
  if (!reader.Read()) ThrowInvalid(text, reader.at());
  builder.Finish();
  document.Rebind();
  return document;
}

// Goes through text, so number kinds are chosen afresh: a signed 5 comes back as Unsigned.
JsonDocument JsonDocument::From(const nlohmann::ordered_json& json) { return Parse(json.dump()); }

double JsonIn::number() const {
  switch (kind_) {
    case Kind::Integer:
      return double(value_.integer);
    case Kind::Unsigned:
      return double(value_.whole);
    case Kind::Float:
      return value_.real;
    case Kind::OutOfRange:
      return OutOfRangeText().front() == '-' ? -HUGE_VAL : HUGE_VAL;
    default:
      return 0;
  }
}

long long JsonIn::integer() const {
  constexpr double kLimit = 9223372036854775807.0;  // 2^63: casts beyond it are undefined
  switch (kind_) {
    case Kind::Integer:
      return value_.integer;
    case Kind::Unsigned:
      return static_cast<long long>(value_.whole);
    case Kind::Float:
    case Kind::OutOfRange: {
      const double value = number();
      if (std::isnan(value)) return 0;
      if (value >= kLimit) return std::numeric_limits<long long>::max();
      if (value <= -kLimit) return std::numeric_limits<long long>::min();
      return static_cast<long long>(value);
    }
    default:
      return 0;
  }
}

std::string_view JsonIn::OutOfRangeText() const {
  return std::string_view(document_->text_).substr(value_.text.offset, value_.text.length);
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
    case Kind::Null:
      return nullptr;
    case Kind::Boolean:
      return value_.boolean;
    case Kind::Integer:
      return value_.integer;
    case Kind::Unsigned:
      return value_.whole;
    case Kind::Float:
      return value_.real;
    case Kind::OutOfRange:
      return number();
    case Kind::String:
      return std::string(string());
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

namespace {

void AppendQuoted(std::string_view text, std::string& out) {
  out += nlohmann::ordered_json(std::string(text))
             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Writes until `out` holds more than `maxBytes`; the caller cuts it there.
void JsonIn::DumpTo(std::string& out, size_t maxBytes) const {
  if (out.size() > maxBytes) return;
  switch (kind_) {
    case Kind::Null:
      out += "null";
      return;
    case Kind::Boolean:
      out += value_.boolean ? "true" : "false";
      return;
    case Kind::Integer:
      out += std::to_string(value_.integer);
      return;
    case Kind::Unsigned:
      out += std::to_string(value_.whole);
      return;
    case Kind::Float:
      out += nlohmann::ordered_json(value_.real).dump();
      return;
    case Kind::OutOfRange:
      out += OutOfRangeText();
      return;
    case Kind::String:
      AppendQuoted(string().substr(0, maxBytes + 1), out);
      return;
    case Kind::Array:
      out += '[';
      for (size_t i = 0; i < count_ && out.size() <= maxBytes; ++i) {
        if (i) out += ',';
        (*this)[i].DumpTo(out, maxBytes);
      }
      out += ']';
      return;
    case Kind::Object:
      out += '{';
      for (size_t i = 0; i < count_ && out.size() <= maxBytes; ++i) {
        if (i) out += ',';
        AppendQuoted(key(i).substr(0, maxBytes + 1), out);
        out += ':';
        (*this)[i].DumpTo(out, maxBytes);
      }
      out += '}';
      return;
  }
}

std::string JsonIn::dump(size_t maxBytes) const {
  std::string out;
  DumpTo(out, maxBytes);
  if (out.size() > maxBytes) {
    while (maxBytes > 0 && (static_cast<unsigned char>(out[maxBytes]) & 0xC0) == 0x80)
      --maxBytes;  // whole characters
    out.resize(maxBytes);
    out += "...";
  }
  return out;
}

}  // namespace engine
