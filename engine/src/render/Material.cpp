/*
 * Keeps one colour per property name: kColor has its own field, and other names sit in a linearly
 * searched list that SetColor updates in place.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetColor(const std::string& property, const glm::vec4& color) {
  if (property == kColor) {
    color_ = color;
    return;
  }
  for (auto& [key, value] : others_)
    if (key == property) {
      value = color;
      return;
    }
  others_.emplace_back(property, color);
}

glm::vec4 Material::GetColor(const std::string& property) const {
  if (property == kColor) return color_;
  for (const auto& [key, value] : others_)
    if (key == property) return value;
  // Zero also stands for an unset property; HasProperty tells the two apart.
  return glm::vec4(0);
}

bool Material::HasProperty(const std::string& property) const {
  if (property == kColor) return true;
  for (const auto& entry : others_)
    if (entry.first == property) return true;
  return false;
}

}  // namespace engine
