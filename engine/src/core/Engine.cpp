#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Overlay.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;
TimeState detachedClock;  // read when no engine exists, so Time never dereferences null
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr double kStepEpsilon = 1e-9;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Time

TimeState& Time::State() { return currentEngine ? currentEngine->time() : detachedClock; }
float Time::time() { return float(State().inFixedStep ? State().fixedTime : State().time); }
float Time::unscaledTime() { return float(State().unscaledTime); }
float Time::deltaTime() { return float(State().deltaTime); }
float Time::unscaledDeltaTime() { return float(State().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return float(State().fixedDeltaTime); }
float Time::timeScale() { return float(State().timeScale); }
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
float Time::realtimeSinceStartup() { return float(State().unscaledTime); }
int64_t Time::frameCount() { return State().frameCount; }
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

// ---------------------------------------------------------------------------------------------
// Engine

Engine::Engine() {
  if (currentEngine) LogError("Engine: a second engine was created; the first one is no longer current");
  currentEngine = this;
}

Engine::~Engine() {
  // Scenes and templates first: their components still talk to routines and services as they go.
  scenes_.Shutdown();
  templates_.Clear();
  while (!services_.empty()) services_.pop_back();
  hooks_.clear();
  if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::Get() { return *currentEngine; }
Engine* Engine::Current() { return currentEngine; }

int Engine::AddHook(FramePhase phase, std::function<void()> hook) {
  hooks_.push_back({nextHookId_, phase, std::move(hook)});
  return nextHookId_++;
}

void Engine::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const Hook& hook) { return hook.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == phase) hooks_[i].fn();
}

void Engine::Tick(double realSeconds) { RunFrame(realSeconds, true); }

void Engine::TickUndrawn(double realSeconds) { RunFrame(realSeconds, false); }

void Engine::RunFrame(double realSeconds, bool drawn) {
  TimeState& clock = time_;
  ++clock.frameCount;
  clock.unscaledDeltaTime = realSeconds;
  clock.unscaledTime += realSeconds;
  clock.deltaTime = std::min(realSeconds, clock.maximumDeltaTime) * clock.timeScale;
  clock.time += clock.deltaTime;

  RunHooks(FramePhase::Input);
  scene().RunPendingStarts();
  RunFixedSteps();
  scene().RunUpdates();
  RunHooks(FramePhase::AfterUpdate);
  routines_.ResumeDue();
  RunHooks(FramePhase::Animation);
  scene().RunLateUpdates();
  if (drawn) RunHooks(FramePhase::Render);
  Overlay::Clear();
  scene().RunOverlays();
  if (drawn) RunHooks(FramePhase::Present);
  scene().FlushDestroys();
  scenes_.ApplyPendingLoad();
  RunHooks(FramePhase::EndOfFrame);
}

void Engine::RunFixedSteps() {
  TimeState& clock = time_;
  fixedAccumulator_ += clock.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ + kStepEpsilon >= clock.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= clock.fixedDeltaTime;
    ++steps;
    const double frameDelta = clock.deltaTime;
    clock.inFixedStep = true;
    clock.deltaTime = clock.fixedDeltaTime;
    clock.fixedTime += clock.fixedDeltaTime;
    scene().RunFixedUpdates();
    RunHooks(FramePhase::PhysicsStep);
    clock.inFixedStep = false;
    clock.deltaTime = frameDelta;
  }
  // After a stall, drop what the cap left over instead of spiralling.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, clock.fixedDeltaTime);
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Tick(1.0 / 60.0);
}

// ---------------------------------------------------------------------------------------------
// Game-facing calls

namespace {

GameObject& CloneTree(const GameObject& original, ObjectStore& store, Transform* parent,
                      CloneContext& context) {
  GameObject& copy = store.CreateObject(original.name);
  copy.tag = original.tag;
  copy.fileId = original.fileId;
  copy.templatePath = original.templatePath;
  copy.SetActive(original.activeSelf());  // no components yet, so no lifecycle calls
  context.Map(original, copy);
  context.Map(original.transform(), copy.transform());
  Transform& transform = copy.transform();
  transform.SetLocalPosition(original.transform().localPosition());
  transform.SetLocalRotation(original.transform().localRotation());
  transform.SetLocalScale(original.transform().localScale());
  if (parent) transform.SetParent(parent, false);
  return copy;
}

// Copies the hierarchy with its root inactive when the store is live, so that no lifecycle call
// sees a half-made copy; the caller places the root and then restores its active flag, which wakes it.
GameObject& CopyAsleep(const GameObject& original, ObjectStore& store, Transform* parent) {
  CloneContext context;
  // The source objects depth first, each after its parent and before its next sibling: the order
  // the copies are made in, which is the order they get lifecycle calls in.
  struct Source {
    const GameObject* object;
    size_t parent;  // index into `sources`; SIZE_MAX for the root
  };
  std::vector<Source> sources;
  std::vector<Source> pending{{&original, SIZE_MAX}};
  while (!pending.empty()) {
    const Source source = pending.back();
    pending.pop_back();
    const size_t index = sources.size();
    sources.push_back(source);
    const auto& children = source.object->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      pending.push_back({&(*it)->gameObject(), index});
  }
  // Components are copied member-wise first: a copy that throws leaves nothing in the store.
  std::vector<std::unique_ptr<Component>> copies;
  std::vector<size_t> owners;
  for (size_t i = 0; i < sources.size(); ++i)
    for (const auto& component : sources[i].object->components()) {
      if (dynamic_cast<const Transform*>(component.get())) continue;
      copies.push_back(component->Clone());
      context.Map(*component, *copies.back());
      owners.push_back(i);
    }
  std::vector<GameObject*> made;
  for (const Source& source : sources) {
    Transform* copyParent = source.parent == SIZE_MAX ? nullptr : &made[source.parent]->transform();
    made.push_back(&CloneTree(*source.object, store, copyParent, context));
  }
  if (store.IsLive()) made.front()->SetActive(false);
  // References are remapped before anything runs.
  context.RemapAll();
  for (size_t i = 0; i < copies.size(); ++i) made[owners[i]]->Attach(std::move(copies[i]));
  GameObject& root = *made.front();
  if (parent) root.transform().SetParent(parent, false);
  return root;
}

}  // namespace

GameObject& CopyHierarchy(const GameObject& original, ObjectStore& store, Transform* parent) {
  return CopyAsleep(original, store, parent);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  GameObject& root = CopyAsleep(original, Engine::Get().scene(), parent);
  root.SetActive(original.activeSelf());
  return root;
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  GameObject& root = CopyAsleep(original, Engine::Get().scene(), parent);
  root.transform().SetPositionAndRotation(position, rotation);
  root.SetActive(original.activeSelf());
  return root;
}

void Destroy(GameObject& object) {
  if (Scene* scene = object.scene()) scene->QueueDestroy(object);
}

void Destroy(Component& component) {
  if (Scene* scene = component.gameObject().scene()) scene->QueueDestroy(component);
}

namespace {
// A routine owned by the object itself keeps the core free of a separate timer list; unlike a
// component's routines it is not stopped by deactivation.
Routine DestroyAfter(Ref<GameObject> doomed, double delay, bool realTime) {
  if (realTime)
    co_await RealSeconds(delay);
  else
    co_await Seconds(delay);
  if (GameObject* alive = doomed.Get()) Destroy(*alive);
}
}  // namespace

void Destroy(GameObject& object, float seconds) {
  Engine::Get().routines().Start(DestroyAfter(Ref<GameObject>(object), seconds, false), object.Id());
}

void DestroyRealtime(GameObject& object, float seconds) {
  Engine::Get().routines().Start(DestroyAfter(Ref<GameObject>(object), seconds, true), object.Id());
}

GameObject& CreateObject(std::string name, Transform* parent) {
  return Engine::Get().scene().CreateObject(std::move(name), parent);
}

GameObject* FindWithTag(const std::string& tag) { return Engine::Get().scene().FindWithTag(tag); }

GameObject* LoadTemplate(const std::string& path) { return Engine::Get().templates().Load(path); }

}  // namespace engine
