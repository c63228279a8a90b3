// The light shafts: the sun's glow masked by the occluders at a quarter of the view, blurred towards the sun
// only at the corners of a grid over the view (kept while nothing moves), and added to the view: by the
// backdrop's gradient and the lit renderers themselves over the space backdrop, by a composite otherwise.
#include "platform/render/gl/RendererPasses.hpp"

namespace sb::gl::passes {

using namespace shaders;

void Frame::EnsureShaftTargets(int w, int h) {
  if (m.shaftW == w && m.shaftH == h && m.shaftFbo) return;
  if (m.shaftTex) glDeleteTextures(1, &m.shaftTex);
  if (!m.shaftFbo) glGenFramebuffers(1, &m.shaftFbo);
  m.shaftTex = MakeTexture2D(w, h, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, m.shaftFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.shaftTex, 0);
  if (!m.cornerFbo) {
    glGenFramebuffers(1, &m.cornerFbo);
    m.cornerTex = MakeTexture2D(kCompositeCells[0] + 1, kCompositeCells[1] + 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE,
                                nullptr, GL_LINEAR);  // lit renderers read it between its texels
    glBindFramebuffer(GL_FRAMEBUFFER, m.cornerFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.cornerTex, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m.target);
  m.shaftW = w;
  m.shaftH = h;
  m.shaftKey = 0;
}

float Frame::ShaftIntensity(const Camera& cam) { return std::clamp(cam.lightShaftIntensity, 0.0f, 10.0f) * 0.35f; }

void Frame::UpdateShafts(const Camera& cam, const std::vector<const Item*>& occluders, const Matrix4& vp, Vector3 eye,
                         int vw, int vh) {
  (void)cam;
  int w = std::max(vw / kShaftDivider, 1), h = std::max(vh / kShaftDivider, 1);
  EnsureShaftTargets(w, h);
  Vector3 dir = m.sun ? Vec::Normalize(m.sun->direction()) : Vector3(0, -1, 0);
  Vector4 s = vp * Vector4(eye - dir * 1000.0f, 1);
  Vector2 sun{0.5f, 1.25f};  // behind the camera: the light comes from above the view
  if (s.w > 0) sun = Vector2(s.x / s.w, s.y / s.w) * 0.5f + 0.5f;
  Color sc = m.sun ? m.sun->color : Color::white();
  const float aspect = static_cast<float>(vw) / std::max(vh, 1);
  // The mask and its blur depend only on where the sun and the occluders stand in the view: while neither
  // moves, the corner table of the last frame is used again.
  PassKey key;
  key.Add(vp);
  key.Add(sun);
  key.Add(aspect);
  key.Add(sc);
  AddShapes(key, occluders, false);
  stats.shaftsDrawn = true;
  if (key.h == m.shaftKey) return;
  m.shaftKey = key.h;
  stats.shaftsRendered = true;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // the full-screen triangle winds the other way round
  glDepthMask(GL_FALSE);
  glViewport(0, 0, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, m.shaftFbo);
  Program& mask = m.FullScreen(0);
  glUniform2f(mask.U("uSun"), sun.x, sun.y);
  glUniform1f(mask.U("uAspect"), aspect);
  glUniform3f(mask.U("uSunColor"), sc.r, sc.g * 0.97f, sc.b * 0.9f);
  glBindVertexArray(m.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_CULL_FACE);
  std::vector<const Item*> shapes = occluders;
  DrawDepthOnly(shapes, vp, Color::black());
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, kCompositeCells[0] + 1, kCompositeCells[1] + 1);
  glBindFramebuffer(GL_FRAMEBUFFER, m.cornerFbo);
  Program& corners = m.FullScreen(1);
  glUniform2f(corners.U("uSun"), sun.x, sun.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m.shaftTex);
  glBindVertexArray(m.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindFramebuffer(GL_FRAMEBUFFER, m.target);
  stats.drawCalls += 2;
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void Frame::CompositeShafts(const Camera& cam, int vx, int vy, int vw, int vh) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glViewport(vx, vy, vw, vh);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  Program& comp = m.FullScreen(2);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(m.emptyVao);
  glUniform1f(comp.U("uIntensity"), ShaftIntensity(cam));
  glBindTexture(GL_TEXTURE_2D, m.cornerTex);
  glDrawArrays(GL_TRIANGLES, 0, kCompositeCells[0] * kCompositeCells[1] * 6);
  stats.drawCalls += 1;
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace sb::gl::passes
