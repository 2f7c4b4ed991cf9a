/*
 * Keeps the enabled shadow casters in one shared list, which OnEnable fills, OnDisable and the
 * destructor empty, and ForwardPipeline reads through Active when it collects shadows.
 */
#include "engine/render/BlobShadow.h"

#include "ActiveList.h"
#include "engine/core/FieldCodecs.h"

namespace engine {

namespace {
ActiveList<BlobShadow>& List() {
  static ActiveList<BlobShadow> list;
  return list;
}
}  // namespace

BlobShadow::~BlobShadow() { List().Remove(this); }
void BlobShadow::OnEnable() { List().Add(this); }
void BlobShadow::OnDisable() { List().Remove(this); }
const std::vector<BlobShadow*>& BlobShadow::Active() { return List().items(); }

void BlobShadow::Describe(Fields& f) { f("radius", radius)("opacity", opacity)("maxDistance", maxDistance); }

}  // namespace engine
