/*
 * Draws a texture of its own, or a plain white-texel quad when there is none, across the element's
 * window rectangle.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/FieldCodecs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMesh.h"

namespace engine {

void RawImage::Build(UiMesh& mesh, const UiFrame& frame, int windowHeight, const glm::vec4& tinted) const {
  const UiRect r = frame.ToWindow(windowHeight);
  if (r.size.x <= 0 || r.size.y <= 0) return;
  if (!texture || texture->empty()) {
    const glm::vec2 white = UiAtlas::Shared().WhiteUv();
    mesh.AddQuad(r.min, r.max(), white, white, tinted);
    return;
  }
  glm::vec2 min = r.min, max = r.max();
  if (preserveAspect) {
    // The aspect is that of the visible part: a 400 by 200 texture with a uvRect half as wide
    // counts as 200 by 200, so 1.
    const float aspect = float(texture->width()) * uvRect.z / (float(texture->height()) * uvRect.w);
    glm::vec2 size = r.size;
    if (size.x / size.y > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    min = r.center() - size * 0.5f;
    max = r.center() + size * 0.5f;
  }
  // The texture is set around this one quad and reset afterwards, so that later quads in the mesh
  // do not pick it up.
  mesh.SetTexture(texture.get());
  mesh.AddQuad(min, max, {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, tinted);
  mesh.SetTexture(nullptr);
}

void RawImage::Describe(Fields& f) {
  Graphic::Describe(f);
  f("uvRect", uvRect)("preserveAspect", preserveAspect);
}

}  // namespace engine
