// The shadow pass: the sun's depth map of what casts, fitted to what the first camera sees and kept while
// nothing in it moves.
#include "platform/render/gl/RendererPasses.hpp"

namespace sb::gl::passes {

using namespace shaders;

void Frame::RenderShadowMap(const std::vector<const Item*>& visible) {
  Bounds b;
  bool any = false;
  std::vector<const Item*> casters;
  for (const Item* it : visible) {
    if (!it->casts && !it->receives) continue;
    if (!any) {
      b = it->bounds;
      any = true;
    } else {
      b.Encapsulate(it->bounds);
    }
    if (it->casts) casters.push_back(it);
  }
  // Shadow-only renderers cast without being seen.
  for (const Item& it : m.items)
    if (!it.canvas3d && it.kind == GlRenderer::Impl::Kind::Mesh &&
        it.r->shadowCastingMode == ShadowCastingMode::ShadowsOnly)
      casters.push_back(&it);
  if (!any || casters.empty()) return;
  stats.shadowCasters = static_cast<int>(casters.size());
  Vector3 dir = Vec::Normalize(m.sun->direction());
  if (glm::length(dir) < 0.5f) dir = {0, -1, 0};
  Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  Matrix4 lv = glm::lookAt(Vector3(0), dir, up);
  // A box around the scene's bounding sphere, its size and place snapped to whole texels, so the shadow's
  // edges stay still while the model turns.
  float radius = std::ceil((glm::length(b.extents) + 0.05f) * 4.0f) / 4.0f;
  Vector3 c = Vector3(lv * Vector4(b.center, 1));
  float texel = 2 * radius / kShadowMapSize;
  c.x = std::round(c.x / texel) * texel;
  c.y = std::round(c.y / texel) * texel;
  Matrix4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius * 3, c.z + radius);
  lightVP = proj * lv;
  // The building scene mostly stands still: the map of the last frame is kept while nothing in it moved.
  PassKey key;
  key.Add(lightVP);
  AddShapes(key, casters, false);
  stats.shadowsDrawn = true;
  if (key.h == m.shadowKey) return;
  m.shadowKey = key.h;
  stats.shadowMapRendered = true;
  DrawShadowMap(casters);
}

void Frame::DrawShadowMap(std::vector<const Item*>& casters) {
  glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glCullFace(GL_FRONT);  // the far sides cast: no speckles on lit faces
  DrawDepthOnly(casters, lightVP, Color::black());
  glCullFace(GL_BACK);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, m.target);
}

}  // namespace sb::gl::passes
