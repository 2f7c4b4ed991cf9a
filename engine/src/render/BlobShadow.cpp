#include "engine/render/BlobShadow.h"

#include "ActiveList.h"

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

}  // namespace engine
