#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// The virtual clock sums 1/60 steps; a wait of exactly n frames must not slip by one to rounding.
constexpr double kTimeEpsilon = 1e-9;

void SetWait(Routine::Handle handle, WaitCondition wait) {
  wait.setInFrame = Time::State().frameCount;
  handle.promise().wait = std::move(wait);
}

uint64_t ActiveSceneSerial() {
  Engine* engine = Engine::Current();
  return engine ? engine->scene().serial() : 0;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& error) {
    LogError("routine ended by an exception: ", error.what());
  } catch (...) {
    LogError("routine ended by an unknown exception");
  }
}

bool Routine::await_suspend(Handle parent) {
  RoutineScheduler& scheduler = Engine::Get().routines();
  RoutineScheduler::Entry* current = scheduler.current_;
  const ObjectId owner = current ? current->owner : ObjectId{};
  const RoutineHandle child = scheduler.Adopt(std::move(*this), owner, current ? current->id : 0);
  if (!scheduler.IsRunning(child)) return false;  // finished without waiting: go straight on
  WaitCondition wait;
  wait.kind = WaitCondition::Kind::Child;
  wait.child = child.id;
  SetWait(parent, std::move(wait));
  return true;
}

bool RoutineHandle::IsRunning() const {
  Engine* engine = Engine::Current();
  return engine && engine->routines().IsRunning(*this);
}

void Seconds::await_suspend(Routine::Handle handle) const {
  SetWait(handle, {WaitCondition::Kind::GameTime, Time::State().time + seconds, {}, 0, 0});
}

void RealSeconds::await_suspend(Routine::Handle handle) const {
  SetWait(handle, {WaitCondition::Kind::RealTime, Time::State().unscaledTime + seconds, {}, 0, 0});
}

void Until::await_suspend(Routine::Handle handle) const {
  SetWait(handle, {WaitCondition::Kind::Predicate, 0, predicate, 0, 0});
}

void NextFrame::await_suspend(Routine::Handle handle) const {
  SetWait(handle, {WaitCondition::Kind::NextFrame, 0, {}, 0, 0});
}

RoutineScheduler::~RoutineScheduler() {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if ((*it)->handle) (*it)->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
  return Adopt(std::move(routine), owner, 0);
}

RoutineHandle RoutineScheduler::Adopt(Routine routine, ObjectId owner, uint64_t parent) {
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->scene = ActiveSceneSerial();
  entry->parent = parent;
  entry->handle = routine.Release();
  Entry& started = *entry;
  entries_.push_back(std::move(entry));
  Resume(started);
  const RoutineHandle handle{started.id};
  Sweep();
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (Entry* entry = Find(handle.id)) entry->stopped = true;
  Sweep();
}

void RoutineScheduler::StopAllOf(ObjectId owner) {
  bool any = false;
  for (auto& entry : entries_)
    if (entry->owner == owner && !entry->stopped) entry->stopped = any = true;
  if (any) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Entry* entry = Find(handle.id);
  return entry && !entry->stopped;
}

size_t RoutineScheduler::Count() const {
  size_t count = 0;
  for (const auto& entry : entries_) count += entry->stopped ? 0 : 1;
  return count;
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
  const TimeState& clock = Time::State();
  const WaitCondition& wait = entry.handle.promise().wait;
  if (clock.frameCount <= wait.setInFrame) return false;
  switch (wait.kind) {
    case WaitCondition::Kind::NextFrame:
      return true;
    case WaitCondition::Kind::GameTime:
      return clock.time + kTimeEpsilon >= wait.until;
    case WaitCondition::Kind::RealTime:
      return clock.unscaledTime + kTimeEpsilon >= wait.until;
    case WaitCondition::Kind::Predicate:
      return !wait.predicate || wait.predicate();
    case WaitCondition::Kind::Child:
      return !IsRunning({wait.child});
  }
  return false;
}

void RoutineScheduler::Resume(Entry& entry) {
  Entry* previous = current_;
  current_ = &entry;
  entry.running = true;
  entry.handle.resume();
  entry.running = false;
  current_ = previous;
  if (entry.handle.done()) entry.stopped = true;
}

void RoutineScheduler::ResumeDue() {
  ++resumeDepth_;
  const uint64_t activeScene = ActiveSceneSerial();
  const size_t count = entries_.size();  // routines started now first run at their start
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.stopped) continue;
    // Dead owner, or no owner and the scene it was started in is gone: whatever it captured may be too.
    const bool orphaned = entry.owner.IsNull() ? entry.scene != activeScene : !Object::IsAlive(entry.owner);
    if (orphaned) {
      entry.stopped = true;
      continue;
    }
    if (IsDue(entry)) Resume(entry);
  }
  --resumeDepth_;
  Sweep();
}

void RoutineScheduler::Sweep() {
  // Frames are destroyed only when no routine is on the stack and no pass is iterating.
  if (resumeDepth_ > 0 || current_) return;
  if (std::none_of(entries_.begin(), entries_.end(), [](const auto& entry) { return entry->stopped; }))
    return;
  // A child stops with its parent: it may read the parent's frame (its arguments, passed by
  // reference). Entries are in start order, so parents come before their children and one pass
  // reaches every level.
  std::vector<uint64_t> stopped;  // ascending, as the ids are
  for (auto& entry : entries_) {
    if (!entry->stopped && entry->parent != 0 &&
        std::binary_search(stopped.begin(), stopped.end(), entry->parent))
      entry->stopped = true;
    if (entry->stopped) stopped.push_back(entry->id);
  }
  // Children's frames go first, then the parents' frames they may refer to.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if ((*it)->stopped && (*it)->handle) (*it)->handle.destroy();
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return entry->stopped; });
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
  for (auto& entry : entries_)
    if (entry->id == id) return entry.get();
  return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
  for (const auto& entry : entries_)
    if (entry->id == id) return entry.get();
  return nullptr;
}

}  // namespace engine
