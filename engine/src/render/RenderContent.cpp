/*
 * Makes the renderer's component types, meshes and materials available by name.
 * RegisterRenderContent registers the components, then gives Assets a lookup and a name list for
 * each asset type: meshes come from the fixed primitive table, materials from a palette file under
 * the content root, which is loaded on first use.
 */
#include "engine/render/RenderContent.h"

#include <map>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

const std::pair<const char*, PrimitiveType> kPrimitives[] = {
    {"Box", PrimitiveType::Box},         {"Cylinder", PrimitiveType::Cylinder},
    {"Cone", PrimitiveType::Cone},       {"Sphere", PrimitiveType::Sphere},
    {"Capsule", PrimitiveType::Capsule}, {"Wedge", PrimitiveType::Wedge}};

// The palette of the content root in use, read once per root.
const std::map<std::string, glm::vec4>& Palette() {
  static std::string loadedFrom;
  static std::map<std::string, glm::vec4> palette;
  const std::string file = content::Root() + "/shared/materials.json";
  if (file == loadedFrom) return palette;
  // Noted before parsing, so a missing or broken file is logged once and not parsed again until
  // the root changes. Entries read before an error stay in the palette.
  loadedFrom = file;
  palette.clear();
  try {
    const Json json = content::ParseFile(file);
    for (const auto& [name, color] : json.at("materials").items()) {
      glm::vec4 value(1);
      // Channels not given stay 1 and those past the fourth are ignored: [1, 0.5] becomes (1, 0.5,
      // 1, 1).
      for (size_t i = 0; i < 4 && i < color.size(); ++i) value[int(i)] = color[i].get<float>();
      palette[name] = value;
    }
  } catch (const std::exception& error) {
    LogError("material palette: ", error.what());
  }
  return palette;
}

}  // namespace

void RegisterRenderContent() {
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<BlobShadow>("BlobShadow");
  ComponentRegistry::Register<Environment>("Environment");
  Assets::SetProvider<Mesh>(
      [](const std::string& name) -> std::shared_ptr<const void> {
        // Names match exactly, case included, and an unknown one gives null.
        for (const auto& [primitive, type] : kPrimitives)
          if (name == primitive) return Mesh::Primitive(type);
        return nullptr;
      },
      [] {
        std::vector<std::string> names;
        for (const auto& [primitive, type] : kPrimitives) names.push_back(primitive);
        return names;
      });
  Assets::SetProvider<Material>(
      [](const std::string& name) -> std::shared_ptr<const void> {
        const auto& palette = Palette();
        auto it = palette.find(name);
        if (it == palette.end()) return nullptr;
        // Each lookup builds a new Material, so changing one does not alter the palette's stored
        // colour.
        auto material = Material::Create(it->second);
        material->name = name;
        return material;
      },
      [] {
        std::vector<std::string> names;
        for (const auto& [name, color] : Palette()) names.push_back(name);
        return names;
      });
}

}  // namespace engine
