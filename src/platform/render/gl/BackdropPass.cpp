// The space backdrop: the deep-blue gradient with its stars, drawn where nothing stands.
#include "platform/render/gl/RendererPasses.hpp"

namespace sb::gl::passes {

using namespace shaders;

namespace {

// The space backdrop for a view of vw x vh pixels, as vertices of (x, y, r, g, b, size): first a grid of
// (gx + 1) x (gy + 1) corners carrying the gradient, the shafts' grid (its vertex count is returned), then one
// point per star, `size` pixels across. `gridIndices` holds the triangles of the whole grid, then those of a
// grid of half as many cells each way over every other corner (`fineIndices` of them are the whole grid's):
// the backdrop without shafts needs no more. Deep blue, lighter low down, two faint clouds of colour and two
// layers of stars, the same every time.
GLsizei BuildBackdrop(int vw, int vh, std::vector<float>& out, std::vector<uint32_t>& gridIndices,
                      GLsizei& fineIndices) {
  const Vector3 top{0.02f, 0.04f, 0.16f}, bottom{0.09f, 0.17f, 0.42f};
  const float aspect = static_cast<float>(vw) / std::max(vh, 1);
  auto colourAt = [&](float u, float v) {
    float t = v * v * (3 - 2 * v);
    Vector3 c = bottom + (top - bottom) * t;
    Vector2 a = (Vector2(u, v) - Vector2(0.78f, 0.78f)) * Vector2(aspect, 1);
    c += Vector3(0.16f, 0.07f, 0.26f) * std::exp(-glm::dot(a, a) * 5.0f);
    Vector2 b = (Vector2(u, v) - Vector2(0.15f, 0.2f)) * Vector2(aspect, 1);
    c += Vector3(0.02f, 0.12f, 0.18f) * std::exp(-glm::dot(b, b) * 6.0f);
    return c;
  };
  auto vertex = [&](float x, float y, Vector3 c, float size) { out.insert(out.end(), {x, y, c.x, c.y, c.z, size}); };
  const int gx = kCompositeCells[0], gy = kCompositeCells[1];
  for (int j = 0; j <= gy; ++j)
    for (int i = 0; i <= gx; ++i) {
      float u = static_cast<float>(i) / gx, v = static_cast<float>(j) / gy;
      vertex(u * 2 - 1, v * 2 - 1, colourAt(u, v), 0);
    }
  gridIndices.clear();
  for (int step : {1, 2}) {
    for (int j = 0; j + step <= gy; j += step)
      for (int i = 0; i + step <= gx; i += step) {
        uint32_t c00 = j * (gx + 1) + i, c10 = c00 + step, c01 = c00 + step * (gx + 1), c11 = c01 + step;
        gridIndices.insert(gridIndices.end(), {c00, c10, c01, c10, c11, c01});
      }
    if (step == 1) fineIndices = static_cast<GLsizei>(gridIndices.size());
  }
  const GLsizei gradient = static_cast<GLsizei>(out.size() / 6);
  auto hash = [](int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / 16777215.0f;
  };
  const float k = vh / 720.0f;
  struct Layer {
    float cell, chance, size, brightness;
    uint32_t seed;
  };
  // Many small faint stars, a few larger bright ones.
  for (const Layer& L : {Layer{26 * k, 0.35f, 2.4f * k, 0.8f, 1}, Layer{71 * k, 0.5f, 3.8f * k, 1.0f, 2}}) {
    int nx = static_cast<int>(vw / L.cell) + 1, ny = static_cast<int>(vh / L.cell) + 1;
    for (int cy = 0; cy < ny; ++cy)
      for (int cx = 0; cx < nx; ++cx) {
        if (hash(cx, cy, L.seed) > L.chance) continue;
        float px = (cx + 0.1f + 0.8f * hash(cx, cy, L.seed + 10)) * L.cell;
        float py = (cy + 0.1f + 0.8f * hash(cx, cy, L.seed + 20)) * L.cell;
        float r = std::max(L.size * (0.5f + 0.5f * hash(cx, cy, L.seed + 30)), 1.0f);
        float b = L.brightness * (0.55f + 0.45f * hash(cx, cy, L.seed + 40));
        vertex(px / vw * 2 - 1, py / vh * 2 - 1, Vector3(0.92f, 0.94f, 1.0f) * b, 2 * r);
      }
  }
  return gradient;
}

}  // namespace

// The backdrop does not move: its geometry is made when the view's size changes, and drawn first, over the
// whole view without a depth test: everything else is drawn over it. A software renderer pays more for testing
// a pixel's depth than for filling it with one interpolated colour, so painting the backdrop everywhere is
// cheaper than testing where nothing stands. The gradient is an indexed grid (each corner shaded once) and
// each star a single point: a software renderer pays per vertex and per triangle.
void Frame::DrawBackdrop(int vx, int vy, int vw, int vh, float shafts) {
  if (m.backdropW != vw || m.backdropH != vh || !m.backdropVao) {
    std::vector<float> v;
    std::vector<uint32_t> idx;
    GLsizei fine = 0;
    GLsizei gradient = BuildBackdrop(vw, vh, v, idx, fine);
    if (!m.backdropVao) {
      glGenVertexArrays(1, &m.backdropVao);
      glGenBuffers(1, &m.backdropVbo);
      glGenBuffers(1, &m.backdropIbo);
    }
    glBindVertexArray(m.backdropVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.backdropVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.backdropIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    m.backdropGradient = gradient;
    m.backdropGridIndices = static_cast<GLsizei>(idx.size());
    m.backdropFineIndices = fine;
    m.backdropStars = static_cast<GLsizei>(v.size() / 6) - gradient;
    m.backdropW = vw;
    m.backdropH = vh;
  }
  glViewport(vx, vy, vw, vh);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(m.backdropVao);
  m.backdrop->Use();
  glUniform1f(m.backdrop->U("uShaftIntensity"), shafts);
  glUniform1i(m.backdrop->U("uColumns"), kCompositeCells[0] + 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shafts > 0 ? m.cornerTex : m.noShaftsTex);
  if (shafts > 0)
    glDrawElements(GL_TRIANGLES, m.backdropFineIndices, GL_UNSIGNED_INT, nullptr);
  else
    glDrawElements(GL_TRIANGLES, m.backdropGridIndices - m.backdropFineIndices, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(m.backdropFineIndices * sizeof(uint32_t)));
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
#ifndef SB_WEB  // WebGL sizes points from the shader always
  glEnable(GL_PROGRAM_POINT_SIZE);
#endif
  glDrawArrays(GL_POINTS, m.backdropGradient, m.backdropStars);
#ifndef SB_WEB
  glDisable(GL_PROGRAM_POINT_SIZE);
#endif
  glDisable(GL_BLEND);
  stats.drawCalls += 2;
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

}  // namespace sb::gl::passes
