/*
 * Turns a recorded run into one line of JSON and back. The frames travel as packed 32-bit floats
 * in base64 under "path", with their count under "frames" as a cross-check. FromText checks from
 * the outside in: syntax, field kinds, ranges, base64 length, then each number; the first failure
 * fills `problem` and returns nothing. Writer and reader share the byte layout, so both must
 * change together, and with them kFormat, or older files would be misread.
 */
#include "ghost/GhostRun.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

namespace game {

namespace {

constexpr int kFormat = 1;
// Four 4-byte floats: x, y, z and the heading.
constexpr size_t kFrameBytes = 16;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::string& bytes) {
  std::string text;
  // Rounded up to whole groups: 16 bytes need (16 + 2) / 3 * 4 = 24 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t chunk = 0;
    for (size_t k = 0; k < 3; ++k) chunk = chunk << 8 | (k < n ? uint8_t(bytes[i + k]) : 0u);
    // A last group of one byte (n = 1) gives two letters and "=="; one of two bytes gives three
    // letters and "=".
    for (size_t k = 0; k < 4; ++k) text += k <= n ? kAlphabet[(chunk >> (18 - 6 * k)) & 63] : '=';
  }
  return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::array<int, 256> value;
  // -1 marks characters outside the alphabet, '=' among them, so misplaced padding is refused
  // below.
  value.fill(-1);
  for (int i = 0; i < 64; ++i) value[uint8_t(kAlphabet[i])] = i;
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t chunk = 0;
    int padding = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding only at the very end, at most two.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++padding;
        chunk <<= 6;
        continue;
      }
      // A letter after padding, as in "QQ=A", is refused too.
      if (padding || value[uint8_t(c)] < 0) return std::nullopt;
      chunk = chunk << 6 | uint32_t(value[uint8_t(c)]);
    }
    // Each '=' stands for one missing byte: one leaves two bytes of the chunk, two leave one.
    for (int k = 0; k < 3 - padding; ++k) bytes += char((chunk >> (16 - 8 * k)) & 0xff);
  }
  return bytes;
}

void PutFloat(std::string& bytes, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // Shifting puts the lowest byte first whatever the machine's own byte order, and GetFloat reads
  // it back the same way.
  for (int k = 0; k < 4; ++k) bytes += char((bits >> (8 * k)) & 0xff);
}

float GetFloat(const std::string& bytes, size_t at) {
  uint32_t bits = 0;
  for (int k = 0; k < 4; ++k) bits |= uint32_t(uint8_t(bytes[at + size_t(k)])) << (8 * k);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The fields every ghost file has, each of its kind.
bool HasFields(const nlohmann::json& j) {
  // is_object comes first because value() throws on other kinds. Asking for an unsigned "frames"
  // rules out negative and fractional counts before the conversion to size_t.
  return j.is_object() && j.value("format", 0) == kFormat && j.contains("track") && j["track"].is_string() &&
         j.contains("digest") && j["digest"].is_string() && j.contains("game") && j["game"].is_string() &&
         j.contains("time") && j["time"].is_number() && j.contains("frames") &&
         j["frames"].is_number_unsigned() && j.contains("path") && j["path"].is_string();
}

}  // namespace

std::string GhostRun::ToText() const {
  std::string bytes;
  bytes.reserve(frames.size() * kFrameBytes);
  for (const GhostFrame& frame : frames) {
    for (int axis = 0; axis < 3; ++axis) PutFloat(bytes, frame.position[axis]);
    PutFloat(bytes, frame.heading);
  }
  // ordered_json writes the keys in the order given here instead of sorting them.
  const nlohmann::ordered_json file = {{"format", kFormat},    {"game", game}, {"track", track},
                                       {"digest", digest},     {"time", time}, {"frames", frames.size()},
                                       {"path", Base64(bytes)}};
  return file.dump() + "\n";
}

std::optional<GhostRun> GhostRun::FromText(std::string_view text, std::string& problem) {
  // The false turns parse exceptions off; bad text comes back as a discarded value.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    problem = "not JSON";
    return std::nullopt;
  }
  if (!HasFields(j)) {
    problem = "fields missing or of the wrong kind";
    return std::nullopt;
  }
  GhostRun run;
  run.track = j["track"];
  run.digest = j["digest"];
  run.game = j["game"];
  run.time = j["time"];
  const size_t count = j["frames"];
  // The count is bounded before it is multiplied and sizes the vector; zero is refused because the
  // rider needs a first frame.
  if (!std::isfinite(run.time) || run.time <= 0 || count == 0 || count > kMaxFrames) {
    problem = "time or frame count out of range";
    return std::nullopt;
  }
  const std::optional<std::string> bytes = FromBase64(j["path"].get<std::string>());
  if (!bytes || bytes->size() != count * kFrameBytes) {
    problem = "the path does not hold " + std::to_string(count) + " frames";
    return std::nullopt;
  }
  run.frames.resize(count);
  for (size_t i = 0; i < count; ++i) {
    GhostFrame& frame = run.frames[i];
    // Frame 2 starts at byte 32: x at 32, y at 36, z at 40 and the heading at 44.
    for (int axis = 0; axis < 3; ++axis)
      frame.position[axis] = GetFloat(*bytes, i * kFrameBytes + size_t(axis) * 4);
    frame.heading = GetFloat(*bytes, i * kFrameBytes + 12);
    // JSON numbers cannot be NaN or infinite, but raw float bits can hold either.
    if (!std::isfinite(frame.position.x) || !std::isfinite(frame.position.y) ||
        !std::isfinite(frame.position.z) || !std::isfinite(frame.heading)) {
      problem = "frame " + std::to_string(i) + " is not a number";
      return std::nullopt;
    }
  }
  return run;
}

}  // namespace game
