#include "ParticlePass.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/GraphicsTier.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// A lower graphics tier draws a share of each system's particles, picked by birth so the same
// particle stays drawn (or not) for its whole life: every birth where the running count of drawn
// particles, birth * share, passes a whole number.
bool Drawn(uint32_t birth, double share) {
  if (share >= 1.0) return true;
  return std::floor(double(birth + 1) * share) > std::floor(double(birth) * share);
}

}  // namespace

ParticlePass::ParticlePass(Engine&) {
  passId_ = RenderPasses::Add(kRenderParticles, [this](const ViewSize&) { Draw(); });
}

// The registered callback captures this and must not outlive it.
ParticlePass::~ParticlePass() { RenderPasses::Remove(passId_); }

void ParticlePass::Draw() {
  alpha_.clear();
  additive_.clear();
  depth_.clear();
  const RenderView& view = RenderSystem::CurrentView();
  const double share = GraphicsTiers::Settings().particleShare;
  for (const ParticleSystem* system : ParticleSystem::Active()) {
    auto& out = system->blend == BillboardBlend::Additive ? additive_ : alpha_;
    for (const ParticleSystem::Particle& p : system->particles()) {
      if (!Drawn(p.birth, share)) continue;
      const float t = p.age / p.lifetime;
      const glm::vec3 at = system->WorldPosition(p);
      out.push_back({at, system->SizeAt(t), system->ColorAt(t)});
      if (&out == &alpha_) depth_.push_back((view.view * glm::vec4(at, 1.0f)).z);
    }
  }
  // Blended spots must go far to near to cover each other properly; additive ones add up in any order.
  if (!alpha_.empty()) {
    order_.resize(alpha_.size());
    std::iota(order_.begin(), order_.end(), size_t(0));
    std::stable_sort(order_.begin(), order_.end(),
                     [this](size_t a, size_t b) { return depth_[a] > depth_[b]; });
    std::vector<Billboard> sorted;
    sorted.reserve(alpha_.size());
    for (size_t i : order_) sorted.push_back(alpha_[i]);
    DrawBillboards(sorted, BillboardBlend::Alpha);
  }
  DrawBillboards(additive_, BillboardBlend::Additive);
}

}  // namespace engine
