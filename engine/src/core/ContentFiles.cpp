// Where content lives, what the content folder holds, and reading and writing its files.
#include "ContentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/core/Content.h"
#include "engine/core/FieldCodecs.h"

namespace engine::content {

namespace fs = std::filesystem;

namespace {

// Empty means no override, so SetRoot with an empty string brings the default back.
std::string& RootOverride() {
  static std::string root;
  return root;
}

// Tries an "assets" folder beside the executable first, accepted only if it holds "scenes"; then
// the source folder if one was compiled in, else "assets" relative to the working directory.
std::string DefaultRoot() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path installed = exe.parent_path() / "assets";
    if (fs::is_directory(installed / "scenes", error)) return installed.string();
  }
#ifdef THRUSTERCUP_SOURCE_ASSETS
  return THRUSTERCUP_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

// A refusal of the reader as the line a person looks for.
[[noreturn]] void FailToParse(const std::string& file, const std::string& text, const JsonError& error) {
  const size_t at = std::min(error.byte(), text.size());
  const long line = 1 + std::count(text.begin(), text.begin() + long(at), '\n');
  // The JSON library starts its own messages with this tag; other messages are already worded for
  // the reader and are shown as they are.
  const bool invalid = std::string_view(error.what()).find("[json.exception") != std::string_view::npos;
  throw ContentError(file + ": line " + std::to_string(line) + ": " +
                     (invalid ? "not valid JSON (" + std::string(error.what()) + ")" : error.what()));
}

// write may take only part of the text, so each round goes on from `done`. A call interrupted by a
// signal is repeated; a result of 0 counts as failure, or the loop might never end.
bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += size_t(wrote);
  }
  return true;
}

}  // namespace

std::string Root() { return RootOverride().empty() ? DefaultRoot() : RootOverride(); }
void SetRoot(const std::string& folder) { RootOverride() = folder; }

std::string TemplateFile(const std::string& resourcePath) { return Root() + "/" + resourcePath + ".json"; }
std::string SceneFile(const std::string& sceneName) { return Root() + "/scenes/" + sceneName + ".json"; }

// "ships/_old/a.json" is refused for its folder, and a ".." part for its dot. "config" and
// "shared" count only as the first part, so "ships/config/a.json" is content.
bool IsContentFile(const fs::path& relative) {
  if (relative.extension() != ".json") return false;
  for (const fs::path& part : relative) {
    const std::string name = part.string();
    if (name.empty() || name[0] == '_' || name[0] == '.') return false;
  }
  const std::string top = relative.begin()->string();
  return top != "config" && top != "shared";
}

bool HasTemplate(const std::string& resourcePath) {
  std::error_code error;
  return !resourcePath.empty() && IsContentFile(fs::path(resourcePath + ".json")) &&
         fs::is_regular_file(TemplateFile(resourcePath), error);
}

bool HasScene(const std::string& sceneName) {
  std::error_code error;
  // A slash would reach below "scenes", where List sees templates and not scenes.
  return !sceneName.empty() && sceneName.find('/') == std::string::npos &&
         fs::is_regular_file(SceneFile(sceneName), error);
}

Listing List() {
  Listing listing;
  std::error_code error;
  const fs::path root = Root();
  if (!fs::is_directory(root, error)) return listing;
  // With the error_code overloads, a folder that cannot be opened ends the walk instead of
  // throwing.
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const fs::path relative = fs::relative(it->path(), root);
    if (relative.extension() != ".json") continue;
    // Only files directly in "scenes" are scenes; "scenes/a/b.json" becomes the template
    // "scenes/a/b".
    if (relative.begin()->string() == "scenes" && std::distance(relative.begin(), relative.end()) == 2) {
      listing.scenes.push_back(relative.stem().string());
    } else if (IsContentFile(relative)) {
      fs::path path = relative;
      path.replace_extension();
      listing.templates.push_back(path.generic_string());
    }
  }
  // Directory order is unspecified; sorting gives every run the same order.
  std::sort(listing.scenes.begin(), listing.scenes.end());
  std::sort(listing.templates.begin(), listing.templates.end());
  return listing;
}

std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file + ": cannot be read");
  // Read one byte past the cap at most: a file that large is refused without being held whole.
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  // Cuts the buffer to what was really read. A file below the cap hits the end early and sets the
  // stream's fail bit, which is expected here.
  text.resize(size_t(in.gcount()));
  if (text.size() > kMaxFileBytes)
    throw ContentError(file + ": larger than the " + std::to_string(kMaxFileBytes) +
                       " bytes a content file may have");
  return text;
}

JsonDocument ReadDocument(const std::string& file) {
  const std::string text = ReadText(file);
  try {
    return JsonDocument::Parse(text);
  } catch (const JsonError& error) {
    FailToParse(file, text, error);
  }
}

Json ParseFile(const std::string& file) { return ReadDocument(file).root().ToJson(); }

// Writes a temporary and renames it over the target, so a reader sees either the whole old file or
// the whole new one, and a failed write leaves the old one in place.
void WriteFile(const std::string& file, const std::string& text) {
  const fs::path target(file);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // Beside the file, so the rename stays on one file system; the pid and a counter keep two writers
  // off each other's temporaries.
  static std::atomic<unsigned> counter{0};
  // The leading dot and the ".tmp-" ending keep a leftover temporary out of List.
  const std::string temporary = (folder / ("." + target.filename().string() + ".tmp-" +
                                           std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                                    .string();
  // A content file keeps the permissions it had; a new one gets the usual ones for a source file.
  std::error_code error;
  const fs::perms perms =
      fs::exists(target, error) ? fs::status(target, error).permissions() & fs::perms::all : fs::perms(0644);
  // O_EXCL refuses a name that already exists, so nothing is overwritten. The file starts private,
  // and fchmod then sets the final permissions, which the umask does not alter.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw ContentError(file + ": cannot be written (" + std::strerror(errno) + ")");
  ::fchmod(fd, static_cast<mode_t>(perms));
  // Synced before the rename, so the name does not come to point at data that has not reached the
  // disk.
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  // Saved because close may overwrite errno.
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  // The order matters: the rename runs only once both the write and the close have succeeded.
  if (!written || !closed || std::rename(temporary.c_str(), file.c_str()) != 0) {
    // If the write succeeded, errno comes from the close or rename that failed; otherwise the
    // saved value tells why.
    const std::string reason = std::strerror(written ? errno : writeErrno);
    ::unlink(temporary.c_str());
    throw ContentError(file + ": cannot be written (" + reason + ")");
  }
}

}  // namespace engine::content
