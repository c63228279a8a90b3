// Draws a mesh with a material, lit by the scene's lights, casting and receiving shadows.
//
//   auto* r = obj->AddComponent<MeshRenderer>();
//   r->mesh = Meshes::BevelledCube();
//   r->sharedMaterial = blockMaterial;   // shared by every block
#pragma once

#include "platform/render/Renderer.hpp"

namespace sb {

class MeshRenderer : public RendererOf<MeshRenderer> {
 public:
  std::shared_ptr<Mesh> mesh;
  Bounds bounds() const override;
};

}  // namespace sb
