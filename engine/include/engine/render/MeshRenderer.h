// Draws a mesh at its object's transform with its material's "_Color", lit by the scene's light.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
 public:
  void Describe(Fields& f) override;
  MeshRenderer();
  MeshRenderer(const MeshRenderer& other);
  ~MeshRenderer() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshRenderer>(*this); }

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  void SetMesh(PrimitiveType primitive) { mesh_ = Mesh::Primitive(primitive); }

  Bounds worldBounds() const override;

  /// Every mesh renderer that is enabled on an active object, in the order they were enabled.
  static const std::vector<MeshRenderer*>& Active();
  /// Unique for the life of the process (a copy gets its own), so the renderer can tell a new
  /// renderer from an old one that stood at the same address.
  uint64_t serial() const { return serial_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unlist();
  std::shared_ptr<const Mesh> mesh_;
  size_t listIndex_ = SIZE_MAX;
  uint64_t serial_;
};

}  // namespace engine
