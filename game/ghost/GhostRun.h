// A best run as its ghost file keeps it: the player's racer's position and heading each game frame
// from the race's start to its finish, with the run's time, the game version and the track file's
// digest, and the text of the file.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct GhostFrame {
  glm::vec3 position{0};  ///< world units
  float heading = 0;      ///< degrees about the vertical axis
  bool operator==(const GhostFrame&) const = default;
};

struct GhostRun {
  /// Three minutes of frames: a run longer than this is no best run anyone wants to race against,
  /// and the file stays under a quarter of a megabyte.
  static constexpr size_t kMaxFrames = 60 * 180;

  std::string track;   ///< the track's resource path
  std::string digest;  ///< of the track's file when the run was recorded
  std::string game;    ///< the game version that recorded it
  double time = 0;     ///< seconds of game time from the race's start to the finish, to the millisecond
  std::vector<GhostFrame> frames;

  /// The file's text: one JSON object, the frames as base64 of little-endian 32-bit floats (x, y,
  /// z, heading), so they read back exactly as recorded.
  std::string ToText() const;
  /// The run `text` holds; nothing, with what is wrong in `problem`, for anything but a whole one.
  static std::optional<GhostRun> FromText(std::string_view text, std::string& problem);
};

}  // namespace game
