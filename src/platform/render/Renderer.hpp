// What draws: the base of every renderer component (materials, shadows, sorting), and the hook through which
// the interface toolkit paints on top of the 3D scene.
//
// Frame: shadow map -> per camera in rising depth: opaque front to back (renderers sharing mesh and material
// state are drawn in one instanced call), the space backdrop, transparent back to front, light shafts ->
// meshes under a pixel-space 3D canvas (own depth buffer, orthographic in screen pixels) -> the interface
// painter (Draw2D) on top of everything.
#pragma once

#include "platform/Object.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"

#include <functional>
#include <memory>
#include <string>

namespace sb {

class Draw2D;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Base of MeshRenderer, LineRenderer, SpriteRenderer and TextMesh. A disabled renderer is not drawn.
class Renderer : public Component {
 public:
  // The material shared with every renderer made from the same template: changing it changes them all.
  std::shared_ptr<Material> sharedMaterial;
  // This renderer's own material: copied from the shared one the first time it is asked for, after which
  // changes to it touch only this renderer. Null when there is no shared material to copy.
  Material* material();
  // Give this renderer a material (shared again: a later material() copies it anew).
  void SetMaterial(std::shared_ptr<Material> m) { sharedMaterial = std::move(m); }
  // True once material() made this renderer's own copy and it is still in use.
  bool hasOwnMaterial() const;

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  bool WantsUpdate() const override { return false; }
  // World-space box around what this renderer draws (empty box at the object's position if nothing).
  virtual Bounds bounds() const;

 protected:
  Renderer() = default;
  Renderer(const Renderer& o);
  Renderer& operator=(const Renderer&) = delete;

 private:
  // The copy material() made; a copied renderer (an instantiated template) does not inherit it.
  std::weak_ptr<Material> ownMaterial_;
};

// Gives a renderer type its copy for instantiated templates and its type name (as Behaviour<T> does).
template <class T>
class RendererOf : public Renderer {
 public:
  std::shared_ptr<Component> Clone() const override { return std::make_shared<T>(static_cast<const T&>(*this)); }
  const char* TypeName() const override {
    static const std::string n = detail::DemangleTypeName(typeid(T).name());
    return n.c_str();
  }

 protected:
  RendererOf() = default;
  RendererOf(const RendererOf&) = default;
};

// Registers the interface toolkit's painter: called once per frame after the 3D passes with the frame's
// Draw2D (screen pixels, origin bottom left). One painter; a second call replaces the first; null removes it.
void SetInterfacePainter(std::function<void(Draw2D&)> painter);
const std::function<void(Draw2D&)>& InterfacePainter();
// Optional: paints the flat elements of pixel-space 3D canvases before their meshes are drawn, so the meshes
// stand in front of the panels behind them. When set, the interface painter should leave those canvases out.
void SetPixelSpacePainter(std::function<void(Draw2D&)> painter);
const std::function<void(Draw2D&)>& PixelSpacePainter();

// The named quality levels: 0 "Fast" (no shadows, no light shafts), 1 "Good" (soft shadows, light shafts).
const char* QualityLevelName(int level);
int QualityLevelCount();

}  // namespace sb
