/*
 * Collects the ids of freed textures and meshes in one process-wide queue without locking, and
 * hands each list over whole, leaving it empty.
 */
#include "platform/render/GpuRelease.hpp"

#include <utility>

namespace sb::detail {

namespace {
struct Queue {
  bool active = false;
  std::vector<uint32_t> textures, meshes;
};
Queue& TheQueue() {
  static Queue* q = new Queue;  // never freed: meshes and textures held in statics release at exit
  return *q;
}
}  // namespace

void ReleaseGpuTexture(uint32_t id) {
  if (TheQueue().active) TheQueue().textures.push_back(id);
}
void ReleaseGpuMesh(uint32_t id) {
  if (TheQueue().active) TheQueue().meshes.push_back(id);
}
void SetGpuReleaseQueueActive(bool on) {
  TheQueue().active = on;
  // Ids still waiting are dropped with the renderer, so a later one doesn't receive ids queued for
  // its predecessor.
  if (!on) {
    TheQueue().textures.clear();
    TheQueue().meshes.clear();
  }
}
std::vector<uint32_t> TakeReleasedTextures() { return std::exchange(TheQueue().textures, {}); }
std::vector<uint32_t> TakeReleasedMeshes() { return std::exchange(TheQueue().meshes, {}); }

}  // namespace sb::detail
