// Textures and meshes live on the CPU; the renderer keeps their GPU copies. When one is freed its GPU copy is
// queued here and deleted by the renderer at its next frame (on the thread that owns the GL context).
#pragma once

#include <cstdint>
#include <vector>

namespace sb::detail {

void ReleaseGpuTexture(uint32_t textureId);
void ReleaseGpuMesh(uint32_t meshId);
// Whether a renderer is alive to take the queue (otherwise nothing is queued).
void SetGpuReleaseQueueActive(bool on);
// The renderer takes the queued ids.
std::vector<uint32_t> TakeReleasedTextures();
std::vector<uint32_t> TakeReleasedMeshes();

}  // namespace sb::detail
