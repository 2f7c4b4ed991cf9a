// Templates named by resource path in fields, loaded on first use through the current engine.
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"

namespace engine {

TemplateRef::TemplateRef(GameObject& root) : direct_(root) {}

GameObject* TemplateRef::Get() const {
  // A live direct reference wins over the path. Otherwise each call asks the registry, so the
  // result follows a template that was registered again.
  if (direct_.IsAlive() || path_.empty()) return direct_.Get();
  Engine* engine = Engine::Current();
  return engine ? engine->templates().Load(path_) : nullptr;
}

Json FieldCodec<TemplateRef>::Write(const TemplateRef& ref, FieldWriter&) {
  if (!ref.path().empty()) return ref.path();
  // A reference made from a root object is written as the path it was built under, or as null if
  // no built template has that root.
  if (GameObject* root = ref.Get())
    if (Engine* engine = Engine::Current())
      if (std::string path = engine->templates().PathOf(root); !path.empty()) return path;
  return nullptr;
}

void FieldCodec<TemplateRef>::Read(const JsonIn& j, TemplateRef& ref, FieldReader& r) {
  ref = TemplateRef();
  if (j.is_null()) return;
  if (!j.is_string()) r.Fail("expected a template's resource path, found " + j.dump());
  const std::string path(j.string());
  r.CheckTemplate(path);
  ref = TemplateRef(path);
}

}  // namespace engine
