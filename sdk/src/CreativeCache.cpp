/*
 * Checks, prunes and bounds the creative files through the file store. It keeps no list of its
 * own: KeepOnly and FitTotal list the files anew on each call, so a short-lived object works as
 * well as a lasting one.
 */
#include "CreativeCache.h"

namespace sdk {

namespace {
// An MP4 file opens with its file-type box: a 4-byte size, then "ftyp".
constexpr size_t kHeaderBytes = 8;
bool LooksLikeMp4(const std::string& head) {
  return head.size() >= kHeaderBytes && head.compare(4, 4, "ftyp") == 0;
}
}  // namespace

bool CreativeCache::Check(const std::string& path, std::string& why) {
  why.clear();
  const std::optional<FileStore::Head> head = files_.ReadHead(path, kHeaderBytes);
  if (!head) return false;
  if (head->size == 0)
    why = "it is empty";
  else if (head->size > maxFileBytes_)
    why = "it has " + std::to_string(head->size) + " bytes, more than a creative may have";
  else if (!LooksLikeMp4(head->bytes))
    why = "it is not an MP4 video";
  // An empty `why` is the verdict that the checks above passed.
  if (why.empty()) return true;
  files_.Remove(path);
  return false;
}

size_t CreativeCache::KeepOnly(const std::set<std::string>& keep) {
  size_t removed = 0;
  for (const FileStore::Entry& entry : files_.List(kPrefix))
    if (!keep.count(entry.path) && files_.Remove(entry.path)) ++removed;
  return removed;
}

std::vector<std::string> CreativeCache::FitTotal() {
  const std::vector<FileStore::Entry> entries = files_.List(kPrefix);  // oldest first
  uint64_t total = 0;
  for (const FileStore::Entry& entry : entries) total += entry.bytes;
  std::vector<std::string> removed;
  for (const FileStore::Entry& entry : entries) {
    // With a cap of 100 and files of 60, 30 and 40, the total is 130; removing the 60 leaves 70
    // and the loop stops.
    if (total <= maxTotalBytes_) break;
    // A file that could not be removed still counts, so the next oldest is tried.
    if (!files_.Remove(entry.path)) continue;
    total -= entry.bytes;
    removed.push_back(entry.path);
  }
  return removed;
}

}  // namespace sdk
