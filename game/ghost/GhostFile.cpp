/*
 * Keeps one run per track name as a JSON file in the data folder and decides whether a stored run
 * still fits its track. Load and Save both take their path from PathFor, and an empty path means
 * there is nowhere to store. GhostRun makes and checks the text itself; the digest from
 * TrackDigest is what Load compares.
 */
#include "ghost/GhostFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace game {

namespace {

// A ghost file is about 16 bytes a frame in base64; twice the longest run is plenty.
constexpr size_t kMaxFileBytes = 2 * (GhostRun::kMaxFrames * 22 + 1024);

// "Levels/World1/World1_Level7" gives "World1_Level7". The filter keeps dots, spaces and other
// such characters out of the file name.
std::string TrackName(const std::string& track) {
  const size_t slash = track.rfind('/');
  std::string name;
  for (char c : track.substr(slash == std::string::npos ? 0 : slash + 1))
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
      name += c;
  return name;
}

std::string Folder() { return engine::DataFolder::Path() + "ghosts/"; }

}  // namespace

std::string GhostFile::PathFor(const std::string& track) {
  const std::string name = TrackName(track);
  if (name.empty() || engine::DataFolder::Path().empty()) return "";
  return Folder() + name + ".json";
}

std::string GhostFile::TrackDigest(const std::string& track) {
  std::ifstream file(engine::content::TemplateFile(track), std::ios::binary);
  uint64_t hash = 1469598103934665603ull;
  // A file that cannot be opened yields no bytes and leaves the starting value. Changing the steps
  // or constants would make stored runs mismatch and be dropped.
  for (std::istreambuf_iterator<char> it(file), end; it != end; ++it) {
    hash ^= uint8_t(*it);
    hash *= 1099511628211ull;
  }
  // Sixteen zero-padded digits and the terminating null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::optional<GhostRun> GhostFile::Load(const std::string& track, const std::string& digest) {
  const std::string path = PathFor(track);
  if (path.empty()) return std::nullopt;
  const std::optional<std::string> text = engine::DataFolder::Read(path, kMaxFileBytes);
  if (!text) return std::nullopt;
  std::string problem;
  std::optional<GhostRun> run = GhostRun::FromText(*text, problem);
  if (!run) {
    engine::LogWarning("ghost: ", path, " is damaged (", problem, "); ignored");
    return std::nullopt;
  }
  // The full path is compared as well, because the file name keeps only its last part, which
  // tracks in different folders can share.
  if (run->track != track || run->digest != digest) {
    engine::LogInfo("ghost: ", path, " was recorded on another version of ", track, "; dropped");
    return std::nullopt;
  }
  return run;
}

bool GhostFile::Save(const GhostRun& run) {
  const std::string path = PathFor(run.track);
  if (path.empty()) return false;
  // After the first save the folder is normally there already, so EEXIST counts as success.
  if (::mkdir(Folder().c_str(), 0700) != 0 && errno != EEXIST) {
    engine::LogError("ghost: cannot make ", Folder(), ": ", std::strerror(errno));
    return false;
  }
  return engine::DataFolder::WriteAtomic(path, run.ToText());
}

}  // namespace game
