// The transparent pass: sprites, lines, labels and see-through meshes, back to front.
#include "platform/render/gl/RendererPasses.hpp"

namespace sb::gl::passes {

using namespace shaders;

// Sorts the caller's list in place, then draws it one item at a time, so that the sorted order is
// also the drawing order. Each kind sets up its own mesh and state; text goes on to DrawTextMesh.
void Frame::DrawTransparent(std::vector<const Item*>& list, Vector3 eye, const Matrix4& view) {
  (void)view;
  // Depth decides only between items of equal queue, layer and order: order 0 at depth 5 is drawn
  // before order 1 at depth 9. Full ties keep the order they came in.
  std::stable_sort(list.begin(), list.end(), [](const Item* a, const Item* b) {
    if (a->queue != b->queue) return a->queue < b->queue;
    if (a->sortLayer != b->sortLayer) return a->sortLayer < b->sortLayer;
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->depth > b->depth;
  });
  using Kind = GlRenderer::Impl::Kind;
  std::vector<const Item*> one(1);
  for (const Item* it : list) {
    one[0] = it;
    const MatState& s = m.states[it->state];
    if (it->kind == Kind::Mesh) {
      glEnable(GL_CULL_FACE);
      ApplyState(s, *it->mat, it->receives, it->lights, nullptr);
      DrawInstances(r.MeshFor(*it->mesh), one, 0, 1);
      continue;
    }
    glDisable(GL_CULL_FACE);
    if (it->kind == Kind::Sprite) {
      auto* sr = static_cast<SpriteRenderer*>(it->r);
      // A copy, because the entry in m.states is picked by index and must not keep this sprite's
      // rectangle or flag.
      MatState ss = s;
      Rect uv = sr->sprite->uv();
      // Size first, then origin: a rectangle at x 0.5, 0.25 wide, gives 0.25 in the first place
      // and 0.5 in the third.
      ss.mainST = {uv.width, uv.height, uv.x, uv.y};
      ss.flags |= kMainTex;
      ApplyState(ss, *it->mat, false, it->lights, sr->sprite->texture().get());
      DrawInstances(r.MeshFor(*it->mesh), one, 0, 1);
    } else if (it->kind == Kind::Line) {
      auto* lr = static_cast<LineRenderer*>(it->r);
      lr->BuildRibbon(eye, m.scratch);
      if (m.scratch.triangles.empty()) continue;
      Item copy = *it;
      // The ribbon is built without the item's matrix, so the copy carries the identity. The
      // pointer to it is replaced at the next item, before it could dangle.
      copy.model = Matrix4(1);
      one[0] = &copy;
      ApplyState(s, *it->mat, false, it->lights, nullptr);
      DrawInstances(r.StreamMesh(m.scratch, 0), one, 0, 1);
    } else if (it->kind == Kind::Text) {
      DrawTextMesh(*static_cast<TextMesh*>(it->r), *it, s);
    }
  }
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void Frame::DrawTextMesh(const TextMesh& tm, const Item& it, const MatState& s) {
  text::Font* font = text::Font::Default();
  if (!font) return;
  TextStyle st;
  st.fontSizePx = std::clamp(tm.fontSize, 1, 256);
  st.alignment = tm.anchor;
  st.wrap = false;
  st.lineSpacing = tm.lineSpacing;
  text::Layout lay = font->LayOut(tm.text, {0, 0, 0, 0}, st);
  // A characterSize of 1 gives k = 0.1, so a quad 20 wide in the layout becomes 2 wide in the
  // mesh.
  float k = tm.characterSize / 10.0f;
  int maxPage = -1;
  for (const auto& q : lay.quads) maxPage = std::max(maxPage, q.page);
  // One draw per atlas page, as each draw is given a single page. Without quads maxPage stays -1
  // and nothing is drawn.
  for (int page = 0; page <= maxPage; ++page) {
    Mesh& mesh = m.scratch;
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.uv.clear();
    mesh.colors.clear();
    mesh.tangents.clear();
    mesh.triangles.clear();
    for (const auto& q : lay.quads) {
      if (q.page != page) continue;
      uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
      Rect g = q.rect;
      mesh.vertices.insert(mesh.vertices.end(), {{g.x * k, g.yMax() * k, 0},
                                                 {g.xMax() * k, g.yMax() * k, 0},
                                                 {g.x * k, g.y * k, 0},
                                                 {g.xMax() * k, g.y * k, 0}});
      mesh.uv.insert(mesh.uv.end(),
                     {{q.uv.x, q.uv.yMax()}, {q.uv.xMax(), q.uv.yMax()}, {q.uv.x, q.uv.y}, {q.uv.xMax(), q.uv.y}});
      for (int i = 0; i < 4; ++i) mesh.normals.push_back({0, 0, -1});
      mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    if (mesh.triangles.empty()) continue;
    MatState ts = s;
    ts.flags = (ts.flags & ~kMainTex) | kUnlit | kAlphaTexture;
    GLuint atlas = r.AtlasPage(*font, page);
    ApplyState(ts, *it.mat, false, it.lights, nullptr, atlas);
    std::vector<const Item*> one{&it};
    // Lines stream through slot 0, so page 0 takes slot 1.
    DrawInstances(r.StreamMesh(mesh, 1 + page), one, 0, 1);
  }
}

}  // namespace sb::gl::passes
