// The opaque pass: lit meshes front to back, everything that shares a mesh and a look in one instanced call.
#include "platform/render/gl/RendererPasses.hpp"

namespace sb::gl::passes {

using namespace shaders;

// Opaque renderers: sorted so that equal mesh, material state and point lights sit together, drawn instanced,
// batches front to back.
void Frame::DrawOpaque(std::vector<const Item*>& list) {
  std::sort(list.begin(), list.end(), [](const Item* a, const Item* b) {
    if (a->queue != b->queue) return a->queue < b->queue;
    if (a->state != b->state) return a->state < b->state;
    if (a->mesh != b->mesh) return a->mesh < b->mesh;
    if (a->receives != b->receives) return a->receives < b->receives;
    if (a->lights != b->lights) return a->lights < b->lights;
    return a->depth < b->depth;
  });
  struct Batch {
    size_t begin, end;
    float depth;
    int queue;
  };
  std::vector<Batch> batches;
  for (size_t i = 0; i < list.size();) {
    size_t j = i + 1;
    while (j < list.size() && list[j]->queue == list[i]->queue && list[j]->state == list[i]->state &&
           list[j]->mesh == list[i]->mesh && list[j]->receives == list[i]->receives &&
           list[j]->lights == list[i]->lights)
      ++j;
    batches.push_back({i, j, list[i]->depth, list[i]->queue});
    i = j;
  }
  std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.depth < b.depth;
  });
  for (const Batch& b : batches) {
    const Item& first = *list[b.begin];
    ApplyState(m.states[first.state], *first.mat, first.receives, first.lights, nullptr);
    DrawInstances(r.MeshFor(*first.mesh), list, b.begin, b.end);
  }
}

}  // namespace sb::gl::passes
