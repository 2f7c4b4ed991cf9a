// Scenes registered by name, loaded at the end of the frame; templates registered by resource path.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

/// A scene's builder fills a fresh scene with objects; the engine then makes it live. A builder
/// that throws ContentError leaves the running scene in place.
using SceneBuilder = std::function<void(Scene&)>;
using TemplateBuilder = std::function<void(Template&)>;

/// Scenes come from code (Register) or from content files ("scenes/NAME.json" under the content
/// root, see Content.h); a registered builder wins over a file of the same name.
class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  void Register(const std::string& name, SceneBuilder builder);
  /// Registered in code or present as a content file.
  bool IsRegistered(const std::string& name) const;
  /// Names registered in code and scene files present, sorted.
  std::vector<std::string> Names() const;

  /// Replaces the active scene at the end of the frame. An unknown name is logged as an error and
  /// the current scene goes on; so does a scene whose content file has a problem (one line naming
  /// the file, object, component and field): the new scene is built before the old one goes.
  void Load(const std::string& name);
  /// Fills `scene` (not live) as a load of `name` would: with its builder or from its file, without
  /// running it (content checks, dumps). Throws ContentError.
  void Build(const std::string& name, Scene& scene) const;
  /// Applies a pending load now (the frame loop calls it at the end of the frame).
  void ApplyPendingLoad();

  Scene& active() { return *active_; }
  bool HasPendingLoad() const { return !pending_.empty(); }

  /// Called after the new scene's Awakes, with the new scene.
  int AddLoadedListener(std::function<void(Scene&)> listener);
  /// The same, bound to `owner`: never called once the owner is destroyed, and dropped then.
  /// Components use Component::ListenSceneLoaded.
  int AddLoadedListener(const Object& owner, std::function<void(Scene&)> listener);
  void RemoveLoadedListener(int id);
  /// Called just before a scene's objects are destroyed by a load or by shutdown, after the
  /// objects that survive the load have moved to the next scene. The scene is still the active
  /// one while its objects' OnDestroy run.
  int AddUnloadingListener(std::function<void(Scene&)> listener);
  void RemoveUnloadingListener(int id);

  void Shutdown();

 private:
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> active_;
  std::string pending_;
  struct Listener {
    int id;
    ObjectId owner;  // null: lives until removed
    std::function<void(Scene&)> fn;
  };
  void Unload();

  std::vector<Listener> loadedListeners_;
  std::vector<std::pair<int, std::function<void(Scene&)>>> unloadingListeners_;
  int nextListenerId_ = 1;
};

/// Templates by resource path ("Levels/World1/World1_Level7"), built on first load and kept:
/// registered builders (code-built templates) or content files (Content.h). Loading may nest (a
/// track places booster templates); a template that places itself is an error.
class TemplateRegistry {
 public:
  void Register(const std::string& path, TemplateBuilder builder);
  /// The template's root object, or nullptr for a path that names no template or whose file has a
  /// problem (logged once per path).
  GameObject* Load(const std::string& path);
  /// Like Load, but throws ContentError with the problem instead of logging it.
  GameObject& LoadOrThrow(const std::string& path);
  /// Registered in code or present as a content file (the file is not read).
  bool IsRegistered(const std::string& path) const;
  /// The resource path of a loaded template's root, or "" for any other object.
  std::string PathOf(const GameObject* root) const;
  /// Paths registered in code and template files present, sorted.
  std::vector<std::string> Paths() const;
  /// Forgets every built template and every remembered failure (content changed on disk, tests).
  void Clear();

 private:
  std::map<std::string, TemplateBuilder> builders_;
  std::map<std::string, std::unique_ptr<Template>> built_;
  std::map<std::string, std::string> failed_;
  std::vector<std::string> loading_;
};

}  // namespace engine
