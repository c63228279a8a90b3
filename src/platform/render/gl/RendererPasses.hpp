// What the renderer's passes share: the renderer's GPU state (GlRenderer::Impl), the frame being drawn
// (passes::Frame) and the small helpers they use. The passes in files of their own (ShadowPass.cpp,
// OpaquePass.cpp, BackdropPass.cpp, TransparentPass.cpp, ShaftsPass.cpp) define their parts of Frame; the
// frame's order is in GlRenderer::Render.
#pragma once

#include "platform/Log.hpp"
#include "platform/Physics.hpp"
#include "platform/World.hpp"
#include "platform/render/Font.hpp"
#include "platform/render/GpuRelease.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/render/Texture.hpp"
#include "platform/render/gl/GlDraw2D.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/render/gl/Shaders.hpp"
#if __has_include("platform/ui/Ui.hpp")
#include "platform/ui/Ui.hpp"
#define SB_HAS_UI 1
#endif

#ifdef SB_WEB
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

namespace sb::gl {

namespace passes {

inline constexpr int kInstanceFloats = 24;  // model matrix, colour, emission
inline constexpr int kShadowMapSize = 1024;
inline constexpr int kShaftDivider = 4;  // the shafts are worked out at a quarter of the screen's size
// The shafts composite's grid (see the shafts shader, which is given the same numbers as GX and GY).
inline constexpr int kCompositeCells[2] = {64, 36};

inline GLenum BlendFactor(int mode) {
  switch (mode) {
    case 0:
      return GL_ZERO;
    case 1:
      return GL_ONE;
    case 2:
      return GL_DST_COLOR;
    case 3:
      return GL_SRC_COLOR;
    case 4:
      return GL_ONE_MINUS_DST_COLOR;
    case 5:
      return GL_SRC_ALPHA;
    case 6:
      return GL_ONE_MINUS_SRC_COLOR;
    case 7:
      return GL_DST_ALPHA;
    case 8:
      return GL_ONE_MINUS_DST_ALPHA;
    case 9:
      return GL_SRC_ALPHA_SATURATE;
    case 10:
      return GL_ONE_MINUS_SRC_ALPHA;
    default:
      return GL_ONE;
  }
}

struct Plane {
  Vector3 n;
  float d;
};

// The state every frame's cameras start from: drawing into `target` over w x h, depth tested and written, back
// faces culled, no blending. The readying of the rasteriser's programs starts from it too, so that what it readies
// is what the frame draws with.
inline void StartFrameState(GLuint target, int w, int h) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
}

inline std::array<Plane, 6> FrustumPlanes(const Matrix4& vp) {
  std::array<Plane, 6> p;
  glm::mat4 t = glm::transpose(vp);
  Vector4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (int i = 0; i < 6; ++i) {
    float l = glm::length(Vector3(rows[i]));
    p[i] = {Vector3(rows[i]) / l, rows[i].w / l};
  }
  return p;
}

inline bool Visible(const std::array<Plane, 6>& planes, const Bounds& b) {
  for (const auto& pl : planes) {
    float r = glm::dot(b.extents, glm::abs(pl.n));
    if (glm::dot(pl.n, b.center) + pl.d < -r) return false;
  }
  return true;
}

// A running hash of the inputs of a cached pass (FNV-1a over their bytes): equal keys, equal pictures.
struct PassKey {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
};

// What a material draws like, boiled down to what the shader and GL state need.
struct MatState {
  int flags = 0;
  uint32_t mainTex = 0, bump = 0, detail = 0, emissionMap = 0;
  int src = 1, dst = 0;
  bool zwrite = true;
  float cutoff = 0.5f, gloss = 0.35f;
  Vector4 mainST{1, 1, 0, 0};
  Vector2 detailScale{1, 1};
  bool operator==(const MatState&) const = default;
};

}  // namespace passes

// An internal header of the renderer: its own files share the shader and pass names whole.
using namespace shaders;
using namespace passes;

struct GlRenderer::Impl {
  std::unique_ptr<Program> shadow, backdrop;
  std::unique_ptr<Program> fullScreen[3];  // shaft mask, shaft corner table, shaft composite

  Program& FullScreen(int mode) {
    auto& slot = fullScreen[mode];
    if (!slot) {
      std::string defines = "#version 330 core\n#define MODE " + std::to_string(mode) + "\n#define GX " +
                            std::to_string(kCompositeCells[0]) + "\n#define GY " + std::to_string(kCompositeCells[1]) +
                            "\n";
      std::string vs = defines + kShaftsVertex, fs = defines + kShaftsFragment;
      slot = std::make_unique<Program>("full-screen", vs.c_str(), fs.c_str());
      slot->Use();
      glUniform1i(slot->U("uTex"), 0);
    }
    slot->Use();
    return *slot;
  }
  std::unordered_map<int, std::unique_ptr<Program>> litVariants;
  int litDropped = 0;  // feature bits left out of every lit variant (the lighter shading of weak machines)
  // A software rasteriser bins the whole frame on this thread and fills pixels on its own threads only once
  // the work is flushed: handing it the frame in chunks lets the filling run while the rest is recorded.
  bool flushInChunks = false;
  int passSerial = 0;
  // What the current pass gives every lit variant.
  struct Pass {
    Matrix4 vp{1}, lightVP{1};
    Vector3 eye{0}, lightDir{0.3f, -0.8f, 0.5f}, lightColor{0};
    float shadowStrength = 0;
    float shafts = 0;  // see SetupLit
    Color ambientSky = Color::black(), ambientGround = Color::black();
    int pointCount = 0;
    float pointPos[32], pointColor[32], pointDir[32];
  } pass;

  Program& Lit(int features) {
    auto& slot = litVariants[features];
    if (!slot) {
      std::string defines = "#version 330 core\n";
      for (int i = 0; i < kLitFeatureCount; ++i)
        if (features & (1 << i)) defines += std::string("#define ") + kLitFeatureNames[i] + "\n";
      std::string vs = defines + kLitVertex, fs = defines + kLitFragment;
      slot = std::make_unique<Program>("lit", vs.c_str(), fs.c_str());
      slot->Use();
      glUniform1i(slot->U("uMainTex"), 0);
      glUniform1i(slot->U("uBumpMap"), 1);
      glUniform1i(slot->U("uDetailTex"), 2);
      glUniform1i(slot->U("uEmissionMap"), 3);
      glUniform1i(slot->U("uShadowMap"), 4);
      glUniform1i(slot->U("uShafts"), 5);
    }
    Program& p = *slot;
    p.Use();
    if (p.passSerial != passSerial) {
      p.passSerial = passSerial;
      glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(pass.vp));
      glUniformMatrix4fv(p.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(pass.lightVP));
      glUniform3fv(p.U("uLightDir"), 1, glm::value_ptr(pass.lightDir));
      glUniform3fv(p.U("uLightColor"), 1, glm::value_ptr(pass.lightColor));
      const Color sky = pass.ambientSky, ground = pass.ambientGround;
      glUniform3f(p.U("uAmbientSky"), sky.r, sky.g, sky.b);
      glUniform3f(p.U("uAmbientGround"), ground.r, ground.g, ground.b);
      glUniform3fv(p.U("uEye"), 1, glm::value_ptr(pass.eye));
      glUniform2f(p.U("uShadowTexel"), 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
      p.lightsHeld = -1;
    }
    return p;
  }
  GLuint emptyVao = 0;
  GLuint instanceVbo = 0;
  size_t instanceCapacity = 0, instanceOffset = 0;
  GLuint flatNormal = 0, grey = 0;
  // Shadow map
  GLuint shadowFbo = 0, shadowTex = 0;
  uint64_t shadowKey = 0;  // what the shadow map holds: redrawn only when its casters or the sun move
  bool shadowSoft = true;  // the map read with the sampler's four-texel blend (a lower quality step reads one)
  // The 3D scene at a lower resolution (a lower quality step): drawn here, then scaled up into the window.
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  int sceneW = 0, sceneH = 0;
  GLuint target = 0;  // where this frame's 3D scene is drawn: the window (0) or sceneFbo
  // Light shafts at low resolution
  GLuint shaftFbo = 0, shaftTex = 0;    // the sun's glow with the occluders in black
  GLuint cornerFbo = 0, cornerTex = 0;  // the composite's corner table (see the shafts shader)
  // A corner table of the same kind with no shafts in it, read when there are none: the software rasteriser
  // readies its programs for each kind of picture they read, so a frame without shafts (a lower quality step,
  // a view without them) needs no programs of its own.
  GLuint noShaftsTex = 0;
  int shaftW = 0, shaftH = 0;
  uint64_t shaftKey = 0;  // what the blurred shafts hold: worked out again only when the view or occluders move
  // The space backdrop's geometry, made for the view's size.
  GLuint backdropVao = 0, backdropVbo = 0, backdropIbo = 0;
  int backdropW = 0, backdropH = 0;
  GLsizei backdropGradient = 0, backdropGridIndices = 0, backdropFineIndices = 0, backdropStars = 0;

  struct GpuTex {
    GLuint name = 0;
    uint32_t version = 0;
    int width = 0, height = 0;  // of the storage made for it
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    FilterMode filter = FilterMode::Trilinear;
  };
  std::unordered_map<uint32_t, GpuTex> textures;
  std::unordered_map<uint32_t, GpuMesh> meshes;
  std::vector<GpuMesh> streams;
  struct AtlasTex {
    GLuint name = 0;
    uint32_t version = 0;
  };
  std::vector<AtlasTex> atlas;
  uint32_t atlasGeneration = 0;

  // The frame's gathered scene.
  enum class Kind { Mesh, Sprite, Line, Text };
  struct Item {
    Renderer* r = nullptr;
    Kind kind = Kind::Mesh;
    const Mesh* mesh = nullptr;
    const Material* mat = nullptr;
    int state = 0;  // index into states
    Matrix4 model{1};
    Bounds bounds;
    Color color = Color::white();
    Color emission = Color::black();
    int queue = 2000;
    int layerBit = 1;
    int sortLayer = 0, sortOrder = 0;
    bool canvas3d = false;
    bool casts = true, receives = true;
    int lights = 0;  // which of the frame's first point lights reach it, a bit each
    float depth = 0;
  };
  std::vector<Item> items;
  std::vector<MatState> states;
  std::unordered_map<const Material*, int> stateOf;
  std::vector<Light*> pointLights;
  Light* sun = nullptr;
  std::vector<Camera*> cameras;
  Mesh scratch;  // lines and text labels are rebuilt into this
  // What WarmUp draws with: a triangle with all its corners in one point (it covers no pixel) and a plain
  // material, both made on the thread that builds the scenes.
  Mesh warmTriangle;
  Material warmMaterial;
  float time = 0;
};

namespace passes {

using namespace shaders;

inline GLuint MakeTexture2D(int w, int h, GLenum internal, GLenum format, GLenum type, const void* data,
                            GLenum filter) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, type, data);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

struct Frame {
  GlRenderer& r;
  GlRenderer::Impl& m;
  FrameStats& stats;
  int W, H;
  bool shadowsOn = false;
  bool frameHasShadows = false;  // shadows are on this frame: every pass draws with the shadow programs
  Matrix4 lightVP{1};
  std::vector<float> inst;
  int trianglesSinceFlush = 0;

  using Item = GlRenderer::Impl::Item;

  size_t UploadInstances(const std::vector<float>& data) {
    size_t bytes = data.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
    if (m.instanceOffset + bytes > m.instanceCapacity) {
      m.instanceCapacity = std::max<size_t>(bytes * 2, std::max<size_t>(m.instanceCapacity, 256 * 1024));
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.instanceCapacity), nullptr, GL_STREAM_DRAW);
      m.instanceOffset = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(m.instanceOffset), static_cast<GLsizeiptr>(bytes),
                    data.data());
    size_t at = m.instanceOffset;
    m.instanceOffset += (bytes + 255) & ~size_t(255);
    return at;
  }

  static void PushInstance(std::vector<float>& out, const Item& it) {
    const float* mm = glm::value_ptr(it.model);
    out.insert(out.end(), mm, mm + 16);
    out.insert(out.end(), {it.color.r, it.color.g, it.color.b, it.color.a});
    out.insert(out.end(), {it.emission.r, it.emission.g, it.emission.b, it.emission.a});
  }

  // Binds the mesh with the instance attributes at `offset` of the instance buffer.
  void BindInstanced(GpuMesh& g, size_t offset) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    for (int i = 0; i < 6; ++i) {
      GLuint loc = 5 + i;
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + i * 16));
      glVertexAttribDivisor(loc, 1);
    }
  }

  // A mirrored object (scaled by -1 on an odd number of axes, as the symmetry exercise's target is) has its
  // triangles wound the other way round on the screen: each run of mirrored items is drawn with the front face
  // turned round too, or the object would show its inside.
  static bool Mirrored(const Item& it) { return glm::determinant(glm::mat3(it.model)) < 0; }

  void DrawInstances(GpuMesh& g, const std::vector<const Item*>& list, size_t begin, size_t end) {
    for (size_t i = begin; i < end;) {
      const bool mirrored = Mirrored(*list[i]);
      size_t j = i + 1;
      while (j < end && Mirrored(*list[j]) == mirrored) ++j;
      if (mirrored) glFrontFace(GL_CCW);
      DrawRun(g, list, i, j);
      if (mirrored) glFrontFace(GL_CW);
      i = j;
    }
  }

  void DrawRun(GpuMesh& g, const std::vector<const Item*>& list, size_t begin, size_t end) {
    if (g.indexCount == 0) return;
    inst.clear();
    for (size_t i = begin; i < end; ++i) PushInstance(inst, *list[i]);
    size_t off = UploadInstances(inst);
    BindInstanced(g, off);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - begin));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(end - begin);
    trianglesSinceFlush += g.indexCount / 3 * static_cast<int>(end - begin);
    if (trianglesSinceFlush >= kFlushTriangles) Flush();
  }

  // About a fifty blocks' worth: enough work for every filling thread, small enough to start them early.
  static constexpr int kFlushTriangles = 2000;
  void Flush() {
    if (!m.flushInChunks) return;
    glFlush();
    trianglesSinceFlush = 0;
  }

  // `shafts`: how strongly lit renderers take the sun's shafts from the corner table (0: none).
  void SetupLit(const Matrix4& vp, Vector3 eye, bool withLights, bool withShadows, float shafts = 0) {
    auto& P = m.pass;
    ++m.passSerial;
    P.shafts = shafts;
    P.vp = vp;
    P.lightVP = lightVP;
    P.eye = eye;
    P.lightDir = {0.3f, -0.8f, 0.5f};
    P.lightColor = {0, 0, 0};
    P.shadowStrength = 0;
    P.ambientSky = RenderSettings::ambientSkyColor();
    P.ambientGround = RenderSettings::ambientGroundColor();
    if (m.sun) {
      P.lightDir = Vec::Normalize(m.sun->direction());
      P.lightColor = Vector3(m.sun->color.r, m.sun->color.g, m.sun->color.b) * m.sun->intensity * 0.8f;
      P.shadowStrength = std::clamp(m.sun->shadowStrength, 0.0f, 1.0f);
    }
    shadowsOn = withShadows;
    glActiveTexture(GL_TEXTURE5);
    glBindTexture(GL_TEXTURE_2D, shafts > 0 ? m.cornerTex : m.noShaftsTex);
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    glActiveTexture(GL_TEXTURE0);
    int n = 0;
    if (withLights) {
      for (Light* l : m.pointLights) {
        if (n >= Light::kMaxPointLights) break;
        Vector3 lp = l->transform().position(), ld = Vec::Normalize(l->direction());
        float k = l->intensity;
        float* pos = &P.pointPos[n * 4];
        float* col = &P.pointColor[n * 4];
        float* dir = &P.pointDir[n * 4];
        pos[0] = lp.x, pos[1] = lp.y, pos[2] = lp.z, pos[3] = std::max(l->range, 0.0f);
        float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        bool spot = l->type == LightType::Spot;
        col[0] = l->color.r * k, col[1] = l->color.g * k, col[2] = l->color.b * k;
        col[3] = spot ? std::cos(half) : -2.0f;  // below -1.5: no cone
        dir[0] = ld.x, dir[1] = ld.y, dir[2] = ld.z, dir[3] = spot ? std::cos(half * 0.8f) : 1.0f;
        ++n;
      }
    }
    P.pointCount = n;
  }

  // Material state: textures, flags, blending, depth writes. `mainOverride` replaces the picture (sprites).
  // `lights` says which of the pass's point lights reach the renderers drawn (Item::lights).
  void ApplyState(const MatState& s, const Material& mat, bool receives, int lights, const Texture* mainOverride,
                  GLuint mainGl = 0) {
    int flags = s.flags & ~m.litDropped;
    // Every program costs a megabyte or more and time before its first frame, so lit renderers share as few
    // as they can: in a frame with shadows all of them take the shadow variant (one that does not receive
    // shadows, or stands on the pixel-space canvas, reads the map at no strength). Pictures stay a variant:
    // reading a white one on every block would cost the software renderer a tenth of its frame.
    if (frameHasShadows) flags |= kReceiveShadows;
    // A light's reach ends at its range: renderers out of reach of every light take the program without the
    // lights' loop, which a software renderer would run at every pixel however far the lights are.
    lights &= (1 << m.pass.pointCount) - 1;
    if (lights) flags |= kPointLights;
    if (flags & kUnlit) flags &= ~(kBumpMap | kReceiveShadows | kPointLights);
    // The tiles' rim light is a uniform, not a variant of its own: every program costs memory and start-up.
    const float rim = (flags & kTileRim) ? 0.25f : 0.0f;
    flags &= ~kTileRim;
    Program& p = m.Lit(flags);
    if ((flags & kPointLights) && p.lightsHeld != lights) {
      // Only the lights that reach these renderers, packed together.
      float pos[32], col[32], dir[32];
      int n = 0;
      for (int i = 0; i < m.pass.pointCount; ++i) {
        if (!(lights & (1 << i))) continue;
        std::copy_n(&m.pass.pointPos[i * 4], 4, &pos[n * 4]);
        std::copy_n(&m.pass.pointColor[i * 4], 4, &col[n * 4]);
        std::copy_n(&m.pass.pointDir[i * 4], 4, &dir[n * 4]);
        ++n;
      }
      glUniform1i(p.U("uPointCount"), n);
      glUniform4fv(p.U("uPointPos"), n, pos);
      glUniform4fv(p.U("uPointColor"), n, col);
      glUniform4fv(p.U("uPointDir"), n, dir);
      p.lightsHeld = lights;
    }
    glUniform1f(p.U("uRim"), rim);
    // The shafts go onto what covers the backdrop as they would have gone over it: whole onto opaque
    // renderers, and onto blended ones only where the blend leaves them whole (their colour mixed over the
    // shafted background by their own coverage); one that adds itself onto what is behind takes none again.
    const bool mixes = s.dst == 10 && (s.src == 5 || (flags & kPremultiply));
    glUniform1f(p.U("uShaftIntensity"), (s.src == 1 && s.dst == 0) || mixes ? m.pass.shafts : 0.0f);
    if (flags & kReceiveShadows)
      glUniform1f(p.U("uShadowStrength"), receives && shadowsOn ? m.pass.shadowStrength : 0.0f);
    glUniform4fv(p.U("uMainST"), 1, glm::value_ptr(s.mainST));
    glUniform2fv(p.U("uDetailScale"), 1, glm::value_ptr(s.detailScale));
    glUniform1f(p.U("uCutoff"), s.cutoff);
    glUniform1f(p.U("uGloss"), s.gloss);
    glActiveTexture(GL_TEXTURE0);
    if (mainGl)
      glBindTexture(GL_TEXTURE_2D, mainGl);
    else if (mainOverride)
      r.TextureFor(mainOverride);
    else if (s.flags & kMainTex)
      r.TextureFor(mat.GetTexture("_MainTex").get());
    else
      glBindTexture(GL_TEXTURE_2D, r.white());
    glActiveTexture(GL_TEXTURE1);
    if (flags & kBumpMap)
      r.TextureFor(mat.GetTexture("_BumpMap").get());
    else
      glBindTexture(GL_TEXTURE_2D, m.flatNormal);
    glActiveTexture(GL_TEXTURE2);
    if (flags & kDetail)
      r.TextureFor(mat.GetTexture("_DetailAlbedoMap").get());
    else
      glBindTexture(GL_TEXTURE_2D, m.grey);
    glActiveTexture(GL_TEXTURE3);
    if (flags & kEmissionMap)
      r.TextureFor(mat.GetTexture("_EmissionMap").get());
    else
      glBindTexture(GL_TEXTURE_2D, r.white());
    glActiveTexture(GL_TEXTURE0);
    if (s.src == 1 && s.dst == 0) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(BlendFactor(s.src), BlendFactor(s.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(s.zwrite ? GL_TRUE : GL_FALSE);
  }

  // Opaque renderers: sorted so that equal mesh, material state and point lights sit together, drawn
  // instanced, batches front to back.
  void DrawOpaque(std::vector<const Item*>& list);

  void DrawTransparent(std::vector<const Item*>& list, Vector3 eye, const Matrix4& view);

  void DrawTextMesh(const TextMesh& tm, const Item& it, const MatState& s);

  // The space backdrop over the whole view, before anything else is drawn there (see BackdropPass.cpp), with
  // the sun's shafts at `shafts` (UpdateShafts has worked them out) or none at 0.
  void DrawBackdrop(int vx, int vy, int vw, int vh, float shafts);

  // Geometry-only pass with the shadow program: the shadow map, or black occluders of the shaft mask.
  void DrawDepthOnly(std::vector<const Item*>& list, const Matrix4& vp, Color color) {
    Program& p = *m.shadow;
    p.Use();
    glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniform4f(p.U("uColor"), color.r, color.g, color.b, color.a);
    auto shape = [](const Item* it) { return it->mesh->shadowMesh ? it->mesh->shadowMesh.get() : it->mesh; };
    std::sort(list.begin(), list.end(), [&](const Item* a, const Item* b) { return shape(a) < shape(b); });
    for (size_t i = 0; i < list.size();) {
      size_t j = i + 1;
      while (j < list.size() && shape(list[j]) == shape(list[i])) ++j;
      DrawInstances(r.MeshFor(*shape(list[i])), list, i, j);
      i = j;
    }
  }

  // Adds what a depth-only pass of these renderers draws: each one's place and shape.
  static void AddShapes(PassKey& key, const std::vector<const Item*>& list, bool exactShapes) {
    key.Add(list.size());
    for (const Item* it : list) {
      const Mesh* shape = it->mesh->shadowMesh && !exactShapes ? it->mesh->shadowMesh.get() : it->mesh;
      key.Add(it->model);
      key.Add(shape->id());
      key.Add(shape->version());
    }
  }

  void RenderShadowMap(const std::vector<const Item*>& visible);
  // Draws the casters into the shadow map seen through lightVP, with the map's own depth state.
  void DrawShadowMap(std::vector<const Item*>& casters);

  void EnsureShaftTargets(int w, int h);

  // The shafts' mask and corner table for the view, worked out again only when the sun, the view or the
  // occluders moved. Leaves the frame's target bound; the viewport is the caller's to set again.
  void UpdateShafts(const Camera& cam, const std::vector<const Item*>& occluders, const Matrix4& vp, Vector3 eye,
                    int vw, int vh);
  // How strongly the camera's shafts are added.
  static float ShaftIntensity(const Camera& cam);
  // The shafts added over the finished view: for a view without the space backdrop, whose gradient would take
  // them otherwise.
  void CompositeShafts(const Camera& cam, int vx, int vy, int vw, int vh);
};

}  // namespace passes
}  // namespace sb::gl
