// The engine: owns the clock, the scenes, the routines and the modules' services, and runs a frame.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class Engine;

/// Points of the frame where engine modules plug in, in frame order.
enum class FramePhase {
  Input,        ///< 1. collect this frame's input events
  PhysicsStep,  ///< 2. after every FixedUpdate pass: step the world, deliver contacts
  AfterUpdate,  ///< 3. after Update: UI pointer dispatch
  Animation,    ///< 4. after routines: tweens and delayed calls
  Render,       ///< 6. after LateUpdate: 3D view and UI; then every OnOverlay runs
  Present,      ///< 6. after OnOverlay: draw the overlay shapes, show or capture the frame
  EndOfFrame,   ///< 7. after destroys and scene loads: audio rendering
};

/// A module's engine-wide state (tweens, input, audio). Made on first use with the engine.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine the components of this thread belong to. Exactly one exists at a time.
  static Engine& Get();
  static Engine* Current();

  /// One rendered frame. `realSeconds` is the real time since the previous frame; headless runs
  /// and tests pass exactly 1/60.
  void Tick(double realSeconds);
  /// One frame that is run but not shown: everything Tick does except the Render and Present
  /// hooks (overlay hooks still run, as components keep state in them). A paced frame driver
  /// uses it for the catch-up frames before the one it draws; see FramePacer.
  void TickUndrawn(double realSeconds);
  /// Ticks `frames` frames of 1/60 s on the virtual clock.
  void RunFrames(int frames);

  TimeState& time() { return time_; }
  SceneManager& scenes() { return scenes_; }
  Scene& scene() { return scenes_.active(); }
  TemplateRegistry& templates() { return templates_; }
  RoutineScheduler& routines() { return routines_; }

  /// A module's service, made on first use as T(Engine&); services die after the scenes.
  template <typename T>
  T& Service() {
    for (auto& [type, service] : services_)
      if (type == typeid(T)) return static_cast<T&>(*service);
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    services_.emplace_back(typeid(T), std::move(made));
    return ref;
  }
  template <typename T>
  T* FindService() const {
    for (auto& [type, service] : services_)
      if (type == typeid(T)) return static_cast<T*>(service.get());
    return nullptr;
  }

  /// Adds a hook to a phase; hooks of a phase run in the order they were added.
  int AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(int id);

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  void RunHooks(FramePhase phase);
  void RunFrame(double realSeconds, bool drawn);
  void RunFixedSteps();

  TimeState time_;
  SceneManager scenes_;
  TemplateRegistry templates_;
  RoutineScheduler routines_;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
};

// The game-facing calls on the current engine's active scene.

/// Copies a template or an object into the active scene; Awake and OnEnable run at once, Start
/// before the copy's first frame. References inside the copied hierarchy point into the copy.
/// A component that cannot be copied as its own class (see Behaviour) throws std::logic_error
/// before anything is added to the scene.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
/// Destroys at the end of the current frame step.
void Destroy(GameObject& object);
void Destroy(Component& component);
/// Destroys after `seconds` of game time (longer in real time when the time scale is below 1).
/// The countdown belongs to the object: it goes on while the object is inactive or moves to the
/// next scene, and ends with it.
void Destroy(GameObject& object, float seconds);
/// The same after `seconds` of real time, whatever the time scale: for a sound that must play out.
void DestroyRealtime(GameObject& object, float seconds);
/// A new object in the active scene (Awake of its components runs as they are added).
GameObject& CreateObject(std::string name, Transform* parent = nullptr);
/// First active object with the tag in the active scene, or nullptr.
GameObject* FindWithTag(const std::string& tag);
/// A registered template's root by resource path, or nullptr.
GameObject* LoadTemplate(const std::string& path);

}  // namespace engine
