#include "platform/render/gl/GlRenderer.hpp"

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

using namespace shaders;

// ---- Program ----

namespace {
#ifdef SB_WEB
// WebGL 2 takes the same shaders as OpenGL ES 3.0 source: its own first line, and precisions spelt out.
std::string ForThisGl(const char* src) {
  static const std::string kDesktop = "#version 330 core\n";
  std::string s(src);
  if (s.rfind(kDesktop, 0) == 0)
    s.replace(0, kDesktop.size(),
              "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
              "precision highp sampler2DShadow;\n");
  return s;
}
#else
const char* ForThisGl(const char* src) { return src; }
#endif

GLuint Compile(const char* name, GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  const auto text = ForThisGl(source);
  const char* src = &text[0];
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("the ") + name + " shader did not compile: " + log);
  }
  return s;
}
}  // namespace

Program::Program(const char* name, const char* vertex, const char* fragment) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex), fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Detached, the compiled stages are freed at once: a stage still attached keeps its whole compiler tree
  // alive beside the linked program.
  glDetachShader(id_, vs);
  glDetachShader(id_, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("the ") + name + " shader did not link: " + log);
  }
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

GLint Program::U(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

// ---- helpers ----

namespace {

constexpr int kInstanceFloats = 24;  // model matrix, colour, emission
constexpr int kShadowMapSize = 1024;
constexpr int kShaftDivider = 4;  // the shafts are worked out at a quarter of the screen's size
// The shafts composite's grid (see the shafts shader, which is given the same numbers as GX and GY).
constexpr int kCompositeCells[2] = {64, 36};

GLenum BlendFactor(int mode) {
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

std::array<Plane, 6> FrustumPlanes(const Matrix4& vp) {
  std::array<Plane, 6> p;
  glm::mat4 t = glm::transpose(vp);
  Vector4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (int i = 0; i < 6; ++i) {
    float l = glm::length(Vector3(rows[i]));
    p[i] = {Vector3(rows[i]) / l, rows[i].w / l};
  }
  return p;
}

bool Visible(const std::array<Plane, 6>& planes, const Bounds& b) {
  for (const auto& pl : planes) {
    float r = glm::dot(b.extents, glm::abs(pl.n));
    if (glm::dot(pl.n, b.center) + pl.d < -r) return false;
  }
  return true;
}

// The space backdrop for a view of vw x vh pixels, as vertices of (x, y, r, g, b, size): first a grid of
// (gx + 1) x (gy + 1) corners carrying the gradient (drawn with `gridIndices`; its vertex count is returned),
// then one point per star, `size` pixels across. Deep blue, lighter low down, two faint clouds of colour and
// two layers of stars, the same every time.
GLsizei BuildBackdrop(int vw, int vh, std::vector<float>& out, std::vector<uint32_t>& gridIndices) {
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
  const int gx = 32, gy = 18;
  for (int j = 0; j <= gy; ++j)
    for (int i = 0; i <= gx; ++i) {
      float u = static_cast<float>(i) / gx, v = static_cast<float>(j) / gy;
      vertex(u * 2 - 1, v * 2 - 1, colourAt(u, v), 0);
    }
  gridIndices.clear();
  for (int j = 0; j < gy; ++j)
    for (int i = 0; i < gx; ++i) {
      uint32_t c00 = j * (gx + 1) + i, c10 = c00 + 1, c01 = c00 + gx + 1, c11 = c01 + 1;
      gridIndices.insert(gridIndices.end(), {c00, c10, c01, c10, c11, c01});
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

}  // namespace

// ---- the renderer's insides ----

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
    }
    Program& p = *slot;
    p.Use();
    if (p.passSerial != passSerial) {
      p.passSerial = passSerial;
      glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(pass.vp));
      glUniformMatrix4fv(p.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(pass.lightVP));
      glUniform3fv(p.U("uLightDir"), 1, glm::value_ptr(pass.lightDir));
      glUniform3fv(p.U("uLightColor"), 1, glm::value_ptr(pass.lightColor));
      Color sky = RenderSettings::ambientSkyColor(), ground = RenderSettings::ambientGroundColor();
      glUniform3f(p.U("uAmbientSky"), sky.r, sky.g, sky.b);
      glUniform3f(p.U("uAmbientGround"), ground.r, ground.g, ground.b);
      glUniform3fv(p.U("uEye"), 1, glm::value_ptr(pass.eye));
      glUniform2f(p.U("uShadowTexel"), 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
      glUniform1i(p.U("uPointCount"), pass.pointCount);
      if (pass.pointCount) {
        glUniform4fv(p.U("uPointPos"), pass.pointCount, pass.pointPos);
        glUniform4fv(p.U("uPointColor"), pass.pointCount, pass.pointColor);
        glUniform4fv(p.U("uPointDir"), pass.pointCount, pass.pointDir);
      }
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
  int shaftW = 0, shaftH = 0;
  uint64_t shaftKey = 0;  // what the blurred shafts hold: worked out again only when the view or occluders move
  // The space backdrop's geometry, made for the view's size.
  GLuint backdropVao = 0, backdropVbo = 0, backdropIbo = 0;
  int backdropW = 0, backdropH = 0;
  GLsizei backdropGradient = 0, backdropGridIndices = 0, backdropStars = 0;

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
    float depth = 0;
  };
  std::vector<Item> items;
  std::vector<MatState> states;
  std::unordered_map<const Material*, int> stateOf;
  std::vector<Light*> pointLights;
  Light* sun = nullptr;
  std::vector<Camera*> cameras;
  Mesh scratch;  // lines and text labels are rebuilt into this
  float time = 0;
};

namespace {
GLuint MakeTexture2D(int w, int h, GLenum internal, GLenum format, GLenum type, const void* data, GLenum filter) {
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
}  // namespace

bool IsSoftwareRasteriser(const char* rendererString) {
  if (!rendererString) return false;
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (std::strstr(rendererString, name)) return true;
  return false;
}

bool UseLighterShading(const char* rendererString, const char* fullShadingEnv) {
  if (fullShadingEnv && std::strcmp(fullShadingEnv, "1") == 0) return false;
  return IsSoftwareRasteriser(rendererString);
}

#ifdef SB_WEB
// A page is told only "WebKit WebGL"; the name of what really draws comes with the browser's debug extension,
// where it offers it.
EM_JS(char*, SbUnmaskedRenderer, (), {
  var ext = GLctx.getExtension("WEBGL_debug_renderer_info");
  return allocateUTF8(ext ? String(GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : "");
});
std::string RendererName() {
  char* name = SbUnmaskedRenderer();
  std::string s = name ? name : "";
  std::free(name);
  if (s.empty()) s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return s;
}
#else
std::string RendererName() {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}
#endif

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  const std::string rendererName = RendererName();
  const char* rendererString = rendererName.c_str();
  lighterShading_ = UseLighterShading(rendererString, std::getenv("STARBLOCKS_FULL_SHADING"));
  if (lighterShading_) m.litDropped = kBumpMap | kDetail;
  m.flushInChunks = IsSoftwareRasteriser(rendererString);
  Debug::Log(lighterShading_ ? "Renderer: software rasteriser, lighter block shading"
                             : "Renderer: full block shading");
  m.shadow = std::make_unique<Program>("shadow", kShadowVertex, kShadowFragment);
  m.backdrop = std::make_unique<Program>("backdrop", kBackdropVertex, kBackdropFragment);
  glGenVertexArrays(1, &m.emptyVao);
  glGenBuffers(1, &m.instanceVbo);

  const uint8_t white[4] = {255, 255, 255, 255}, flat[4] = {128, 128, 255, 255}, grey[4] = {128, 128, 128, 255};
  white_ = MakeTexture2D(1, 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, white, GL_NEAREST);
  m.flatNormal = MakeTexture2D(1, 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, flat, GL_NEAREST);
  m.grey = MakeTexture2D(1, 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, grey, GL_NEAREST);

  // The shadow map: depth compared in the sampler, filtered for soft edges.
  // 16-bit depth is plenty across the few metres a shadow covers here, and half the memory of 24.
  m.shadowTex = MakeTexture2D(kShadowMapSize, kShadowMapSize, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT,
                              GL_UNSIGNED_SHORT, nullptr, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m.shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadowTex, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  draw2d_ = std::make_unique<GlDraw2D>(*this);
  detail::SetGpuReleaseQueueActive(true);
}

GlRenderer::~GlRenderer() {
  detail::SetGpuReleaseQueueActive(false);
  Impl& m = *impl_;
  draw2d_.reset();
  for (auto& [id, t] : m.textures) glDeleteTextures(1, &t.name);
  for (auto& a : m.atlas) glDeleteTextures(1, &a.name);
  auto freeMesh = [](GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  };
  for (auto& [id, g] : m.meshes) freeMesh(g);
  for (auto& g : m.streams) freeMesh(g);
  GLuint texs[] = {white_, m.flatNormal, m.grey, m.shadowTex, m.shaftTex, m.cornerTex};
  glDeleteTextures(6, texs);
  glDeleteFramebuffers(1, &m.shadowFbo);
  glDeleteFramebuffers(1, &m.shaftFbo);
  glDeleteFramebuffers(1, &m.cornerFbo);
  if (m.sceneFbo) glDeleteFramebuffers(1, &m.sceneFbo);
  if (m.sceneColor) glDeleteRenderbuffers(1, &m.sceneColor);
  if (m.sceneDepth) glDeleteRenderbuffers(1, &m.sceneDepth);
  if (m.backdropVbo) glDeleteBuffers(1, &m.backdropVbo);
  if (m.backdropIbo) glDeleteBuffers(1, &m.backdropIbo);
  if (m.backdropVao) glDeleteVertexArrays(1, &m.backdropVao);
  glDeleteBuffers(1, &m.instanceVbo);
  glDeleteVertexArrays(1, &m.emptyVao);
}

// ---- caches ----

namespace {
// Puts `base` and, when asked, its smaller levels into the bound texture, each level the 2 x 2 average of the
// one above (a lone last row or column is kept as it is). The storage is made once for the whole chain, so the
// driver never holds a one-level copy beside the full one; the levels are made here rather than by
// glGenerateMipmap, which a software rasteriser does by drawing, after compiling a drawing program for it.
void UploadLevels(int w, int h, const std::vector<uint8_t>& base, bool mipmaps, bool allocate) {
  int levels = 1;
  if (mipmaps)
    for (int e = std::max(w, h); e > 1; e /= 2) ++levels;
  if (allocate) glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, w, h);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, base.data());
  std::vector<uint8_t> above, level;
  for (int lv = 1; lv < levels; ++lv) {
    const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    level.assign(static_cast<size_t>(nw) * nh * 4, 0);
    const std::vector<uint8_t>& a = lv == 1 ? base : above;
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        const uint8_t* p00 = &a[(static_cast<size_t>(y0) * w + x0) * 4];
        const uint8_t* p10 = &a[(static_cast<size_t>(y0) * w + x1) * 4];
        const uint8_t* p01 = &a[(static_cast<size_t>(y1) * w + x0) * 4];
        const uint8_t* p11 = &a[(static_cast<size_t>(y1) * w + x1) * 4];
        uint8_t* o = &level[(static_cast<size_t>(y) * nw + x) * 4];
        for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((p00[k] + p10[k] + p01[k] + p11[k] + 2) / 4);
      }
    glTexSubImage2D(GL_TEXTURE_2D, lv, 0, 0, nw, nh, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    above.swap(level);
    w = nw;
    h = nh;
  }
}
}  // namespace

GLuint GlRenderer::TextureFor(const Texture* t) {
  if (!t) return white_;
  auto& g = impl_->textures[t->id()];
  if (g.name == 0) glGenTextures(1, &g.name);
  glBindTexture(GL_TEXTURE_2D, g.name);
  if (g.version != t->version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A texture's storage is fixed once made; new pixels of the same size go into it.
    const bool allocate = g.width != t->width() || g.height != t->height();
    if (allocate && g.width) {
      glDeleteTextures(1, &g.name);
      glGenTextures(1, &g.name);
      glBindTexture(GL_TEXTURE_2D, g.name);
      g.wrap = static_cast<TextureWrapMode>(-1);
    }
    if (t->hasPixels()) {
      UploadLevels(t->width(), t->height(), t->pixels(), t->mipmaps(), allocate);
      if (releaseUploadedPixels_ && !t->keepPixels) const_cast<Texture*>(t)->ReleasePixels();
    } else {
      // Its pixels went with an earlier renderer's upload: it shows blank here rather than reading nothing.
      if (allocate) glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, t->width(), t->height());
      Debug::LogWarning("Rendering: the picture \"" + t->name + "\" has no pixels left to upload");
    }
    g.width = t->width();
    g.height = t->height();
    g.version = t->version();
    g.filter = static_cast<FilterMode>(-1);
  }
  if (g.filter != t->filterMode || g.wrap != t->wrapMode) {
    bool mips = t->mipmaps();
    GLint min = t->filterMode == FilterMode::Point      ? GL_NEAREST
                : t->filterMode == FilterMode::Bilinear ? (mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR)
                                                        : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = t->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.filter = t->filterMode;
    g.wrap = t->wrapMode;
  }
  return g.name;
}

GLuint GlRenderer::AtlasPage(text::Font& font, int page) {
  Impl& m = *impl_;
  if (m.atlasGeneration != font.atlasGeneration()) {
    for (auto& a : m.atlas) a.version = 0;
    m.atlasGeneration = font.atlasGeneration();
  }
  const auto& pages = font.pages();
  if (page < 0 || page >= static_cast<int>(pages.size())) return white_;
  if (static_cast<int>(m.atlas.size()) <= page) m.atlas.resize(page + 1);
  auto& a = m.atlas[page];
  if (a.name == 0) {
    a.name = MakeTexture2D(text::Font::kPageSize, text::Font::kPageSize, GL_R8, GL_RED, GL_UNSIGNED_BYTE, nullptr,
                           GL_LINEAR);
    a.version = 0;
  }
  glBindTexture(GL_TEXTURE_2D, a.name);
  if (a.version != pages[page].version) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, text::Font::kPageSize, text::Font::kPageSize, GL_RED, GL_UNSIGNED_BYTE,
                    pages[page].alpha.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    a.version = pages[page].version;
  }
  return a.name;
}

namespace {
void UploadMesh(GpuMesh& g, const Mesh& m, GLenum usage) {
  // A mesh made by hand with indices past its vertices would make the GPU read outside its buffer: draw
  // nothing for it and say why, once per change.
  if (std::string why = m.Validate(); !why.empty()) {
    Debug::LogWarning("Rendering: the mesh \"" + m.name + "\" is not drawn: " + why);
    g.indexCount = 0;
    g.version = m.version();
    if (g.vao == 0) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    return;
  }
  if (g.vao == 0) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  size_t n = m.vertices.size();
  std::vector<float> v(n * 16);
  for (size_t i = 0; i < n; ++i) {
    float* d = &v[i * 16];
    Vector3 p = m.vertices[i];
    Vector3 nr = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
    Vector2 t = i < m.uv.size() ? m.uv[i] : Vector2(0);
    Vector4 tg = i < m.tangents.size() ? m.tangents[i] : Vector4(1, 0, 0, 1);
    Color c = i < m.colors.size() ? m.colors[i] : Color::white();
    float vals[16] = {p.x, p.y, p.z, nr.x, nr.y, nr.z, t.x, t.y, tg.x, tg.y, tg.z, tg.w, c.r, c.g, c.b, c.a};
    std::copy(vals, vals + 16, d);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  size_t vbytes = v.size() * sizeof(float);
  if (usage == GL_STREAM_DRAW && vbytes <= g.vboBytes) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), v.data());
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), v.data(), usage);
    g.vboBytes = vbytes;
  }
  const GLsizei stride = 16 * sizeof(float);
  auto attr = [&](GLuint loc, int size, int offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
  };
  attr(0, 3, 0);
  attr(1, 3, 3);
  attr(2, 2, 6);
  attr(3, 4, 8);
  attr(4, 4, 12);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  size_t ibytes = m.triangles.size() * sizeof(uint32_t);
  if (usage == GL_STREAM_DRAW && ibytes <= g.iboBytes) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), m.triangles.data());
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), m.triangles.data(), usage);
    g.iboBytes = ibytes;
  }
  g.indexCount = static_cast<GLsizei>(m.triangles.size());
  g.version = m.version();
  glBindVertexArray(0);
}
}  // namespace

GpuMesh& GlRenderer::MeshFor(const Mesh& m) {
  GpuMesh& g = impl_->meshes[m.id()];
  if (g.vao == 0 || g.version != m.version()) UploadMesh(g, m, GL_STATIC_DRAW);
  return g;
}

GpuMesh& GlRenderer::StreamMesh(const Mesh& m, int slot) {
  if (static_cast<int>(impl_->streams.size()) <= slot) impl_->streams.resize(slot + 1);
  UploadMesh(impl_->streams[slot], m, GL_STREAM_DRAW);
  return impl_->streams[slot];
}

std::vector<uint8_t> ReadPixelsTopDown(int x, int y, int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  std::vector<uint8_t> out(px.size());
  size_t row = static_cast<size_t>(w) * 4;
  for (int r = 0; r < h; ++r) std::copy_n(&px[static_cast<size_t>(h - 1 - r) * row], row, &out[r * row]);
  return out;
}

// ---- the frame ----

namespace {

bool UnderPixelSpaceCanvas(GameObject* o) {
#ifdef SB_HAS_UI
  for (Transform* t = &o->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c->renderMode == Canvas::RenderMode::PixelSpace3D;
#else
  (void)o;
#endif
  return false;
}

MatState StateOf(const Material& mat, GlRenderer& r, bool forSprite) {
  MatState s;
  auto tex = [&](const char* n, int flag, uint32_t& out) {
    if (auto t = mat.GetTexture(n)) {
      out = t->id();
      s.flags |= flag;
      (void)r;
    }
  };
  tex("_MainTex", kMainTex, s.mainTex);
  tex("_BumpMap", kBumpMap, s.bump);
  tex("_DetailAlbedoMap", kDetail, s.detail);
  tex("_EmissionMap", kEmissionMap, s.emissionMap);
  if (mat.IsKeywordEnabled("_ALPHATEST_ON")) s.flags |= kAlphaTest;
  if (mat.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON")) s.flags |= kPremultiply;
  bool unlitKind =
      mat.shader == ShaderKind::Unlit || mat.shader == ShaderKind::Sprite || mat.shader == ShaderKind::Text;
  if (unlitKind || forSprite) s.flags |= kUnlit;
  if (mat.shader == ShaderKind::Tile) s.flags |= kTileRim;
  // Sprites and text blend by default; other shaders are opaque until their blend properties say otherwise.
  bool blendsByDefault = mat.shader == ShaderKind::Sprite || mat.shader == ShaderKind::Text;
  s.src = mat.HasProperty("_SrcBlend") || !blendsByDefault ? mat.GetInt("_SrcBlend") : 5;
  s.dst = mat.HasProperty("_DstBlend") || !blendsByDefault ? mat.GetInt("_DstBlend") : 10;
  s.zwrite = mat.HasProperty("_ZWrite") || !blendsByDefault ? mat.GetInt("_ZWrite") != 0 : false;
  s.cutoff = mat.GetFloat("_Cutoff");
  s.gloss = std::clamp(mat.GetFloat("_Glossiness"), 0.0f, 1.0f);
  Vector2 ms = mat.GetTextureScale("_MainTex");
  s.mainST = {ms.x, ms.y, 0, 0};
  s.detailScale = mat.GetTextureScale("_DetailAlbedoMap");
  return s;
}

const Material& DefaultMaterial(ShaderKind k) {
  static Material standard(ShaderKind::Standard), sprite(ShaderKind::Sprite), text(ShaderKind::Text);
  return k == ShaderKind::Sprite ? sprite : k == ShaderKind::Text ? text : standard;
}

}  // namespace

// ---- gathering ----

namespace {

struct Gatherer {
  GlRenderer::Impl& m;
  GlRenderer& r;
  std::unordered_map<const GameObject*, bool> canvasOf;

  bool InCanvas(GameObject* o) {
    GameObject* key = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr;
#ifdef SB_HAS_UI
    if (o->GetComponent<Canvas>()) return o->GetComponent<Canvas>()->renderMode == Canvas::RenderMode::PixelSpace3D;
#endif
    if (!key) return false;
    auto it = canvasOf.find(key);
    if (it != canvasOf.end()) return it->second;
    bool v = UnderPixelSpaceCanvas(key);
    canvasOf.emplace(key, v);
    return v;
  }

  int StateIndex(const Material& mat, bool forSprite) {
    if (!forSprite) {
      auto it = m.stateOf.find(&mat);
      if (it != m.stateOf.end()) return it->second;
    }
    MatState s = StateOf(mat, r, forSprite);
    int idx = -1;
    for (size_t i = 0; i < m.states.size(); ++i)
      if (m.states[i] == s) {
        idx = static_cast<int>(i);
        break;
      }
    if (idx < 0) {
      m.states.push_back(s);
      idx = static_cast<int>(m.states.size()) - 1;
    }
    if (!forSprite) m.stateOf.emplace(&mat, idx);
    return idx;
  }

  void Add(Renderer* rend, GameObject* o) {
    using Kind = GlRenderer::Impl::Kind;
    GlRenderer::Impl::Item it;
    it.r = rend;
    it.layerBit = 1 << std::clamp(o->layer, 0, 31);
    it.sortLayer = SortingLayer::GetLayerValueFromName(rend->sortingLayerName);
    it.sortOrder = rend->sortingOrder;
    it.casts = rend->shadowCastingMode != ShadowCastingMode::Off;
    it.receives = rend->receiveShadows;
    it.model = o->transform().localToWorldMatrix();
    it.canvas3d = InCanvas(o);
    if (auto* mr = dynamic_cast<MeshRenderer*>(rend)) {
      if (!mr->mesh || mr->mesh->vertices.empty()) return;
      it.kind = Kind::Mesh;
      it.mesh = mr->mesh.get();
      it.mat = rend->sharedMaterial ? rend->sharedMaterial.get() : &DefaultMaterial(ShaderKind::Standard);
      it.bounds = mr->mesh->bounds().Transformed(it.model);
    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(rend)) {
      if (!sr->sprite || !sr->sprite->texture()) return;
      it.kind = Kind::Sprite;
      it.mesh = Meshes::Quad().get();
      it.mat = rend->sharedMaterial ? rend->sharedMaterial.get() : &DefaultMaterial(ShaderKind::Sprite);
      Vector2 size = sr->sprite->size();
      Vector2 off = (Vector2(0.5f) - sr->sprite->pivot()) * size;
      it.model = it.model * glm::translate(Matrix4(1), Vector3(off, 0)) *
                 glm::scale(Matrix4(1), Vector3(size.x * (sr->flipX ? -1 : 1), size.y * (sr->flipY ? -1 : 1), 1));
      it.bounds = Meshes::Quad()->bounds().Transformed(it.model);
    } else if (auto* lr = dynamic_cast<LineRenderer*>(rend)) {
      if (lr->positionCount() < 2) return;
      it.kind = Kind::Line;
      it.mat = rend->sharedMaterial ? rend->sharedMaterial.get() : &DefaultMaterial(ShaderKind::Sprite);
      it.bounds = lr->bounds();
    } else if (auto* tm = dynamic_cast<TextMesh*>(rend)) {
      if (tm->text.empty()) return;
      it.kind = Kind::Text;
      it.mat = rend->sharedMaterial ? rend->sharedMaterial.get() : &DefaultMaterial(ShaderKind::Text);
      it.bounds = tm->bounds();
    } else {
      return;
    }
    bool forSprite = it.kind != Kind::Mesh;
    it.state = StateIndex(*it.mat, forSprite);
    it.color = it.mat->color();
    if (auto* sr = dynamic_cast<SpriteRenderer*>(rend)) {
      Color c = sr->color;
      it.color = {it.color.r * c.r, it.color.g * c.g, it.color.b * c.b, it.color.a * c.a};
    }
    if (auto* tm = dynamic_cast<TextMesh*>(rend)) {
      Color c = tm->color;
      it.color = {it.color.r * c.r, it.color.g * c.g, it.color.b * c.b, it.color.a * c.a};
    }
    it.emission = it.mat->GetColor("_EmissionColor");
    it.queue = it.mat->renderQueue();
    if (forSprite) it.queue = std::max(it.queue, 2500);
    m.items.push_back(it);
  }
};

}  // namespace

// ---- drawing ----

namespace {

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

  void SetupLit(const Matrix4& vp, Vector3 eye, bool withLights, bool withShadows) {
    auto& P = m.pass;
    ++m.passSerial;
    P.vp = vp;
    P.lightVP = lightVP;
    P.eye = eye;
    P.lightDir = {0.3f, -0.8f, 0.5f};
    P.lightColor = {0, 0, 0};
    P.shadowStrength = 0;
    if (m.sun) {
      P.lightDir = Vec::Normalize(m.sun->direction());
      P.lightColor = Vector3(m.sun->color.r, m.sun->color.g, m.sun->color.b) * m.sun->intensity * 0.8f;
      P.shadowStrength = std::clamp(m.sun->shadowStrength, 0.0f, 1.0f);
    }
    shadowsOn = withShadows;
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
  void ApplyState(const MatState& s, const Material& mat, bool receives, const Texture* mainOverride,
                  GLuint mainGl = 0) {
    int flags = s.flags & ~m.litDropped;
    // Every program costs a megabyte or more and time before its first frame, so lit renderers share as few
    // as they can: in a frame with shadows all of them take the shadow variant (one that does not receive
    // shadows, or stands on the pixel-space canvas, reads the map at no strength). Pictures stay a variant:
    // reading a white one on every block would cost the software renderer a tenth of its frame.
    if (frameHasShadows) flags |= kReceiveShadows;
    if (m.pass.pointCount > 0) flags |= kPointLights;
    if (flags & kUnlit) flags &= ~(kBumpMap | kReceiveShadows | kPointLights);
    // The tiles' rim light is a uniform, not a variant of its own: every program costs memory and start-up.
    const float rim = (flags & kTileRim) ? 0.25f : 0.0f;
    flags &= ~kTileRim;
    Program& p = m.Lit(flags);
    glUniform1f(p.U("uRim"), rim);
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

  // Opaque renderers: sorted so that equal mesh and material state sit together, drawn instanced, batches
  // front to back.
  void DrawOpaque(std::vector<const Item*>& list) {
    std::sort(list.begin(), list.end(), [](const Item* a, const Item* b) {
      if (a->queue != b->queue) return a->queue < b->queue;
      if (a->state != b->state) return a->state < b->state;
      if (a->mesh != b->mesh) return a->mesh < b->mesh;
      if (a->receives != b->receives) return a->receives < b->receives;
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
             list[j]->mesh == list[i]->mesh && list[j]->receives == list[i]->receives)
        ++j;
      batches.push_back({i, j, list[i]->depth, list[i]->queue});
      i = j;
    }
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
      return a.queue != b.queue ? a.queue < b.queue : a.depth < b.depth;
    });
    for (const Batch& b : batches) {
      const Item& first = *list[b.begin];
      ApplyState(m.states[first.state], *first.mat, first.receives, nullptr);
      DrawInstances(r.MeshFor(*first.mesh), list, b.begin, b.end);
    }
  }

  void DrawTransparent(std::vector<const Item*>& list, Vector3 eye, const Matrix4& view) {
    (void)view;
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
        ApplyState(s, *it->mat, it->receives, nullptr);
        DrawInstances(r.MeshFor(*it->mesh), one, 0, 1);
        continue;
      }
      glDisable(GL_CULL_FACE);
      if (it->kind == Kind::Sprite) {
        auto* sr = static_cast<SpriteRenderer*>(it->r);
        MatState ss = s;
        Rect uv = sr->sprite->uv();
        ss.mainST = {uv.width, uv.height, uv.x, uv.y};
        ss.flags |= kMainTex;
        ApplyState(ss, *it->mat, false, sr->sprite->texture().get());
        DrawInstances(r.MeshFor(*it->mesh), one, 0, 1);
      } else if (it->kind == Kind::Line) {
        auto* lr = static_cast<LineRenderer*>(it->r);
        lr->BuildRibbon(eye, m.scratch);
        if (m.scratch.triangles.empty()) continue;
        Item copy = *it;
        copy.model = Matrix4(1);
        one[0] = &copy;
        ApplyState(s, *it->mat, false, nullptr);
        DrawInstances(r.StreamMesh(m.scratch, 0), one, 0, 1);
      } else if (it->kind == Kind::Text) {
        DrawTextMesh(*static_cast<TextMesh*>(it->r), *it, s);
      }
    }
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  void DrawTextMesh(const TextMesh& tm, const Item& it, const MatState& s) {
    text::Font* font = text::Font::Default();
    if (!font) return;
    TextStyle st;
    st.fontSizePx = std::clamp(tm.fontSize, 1, 256);
    st.alignment = tm.anchor;
    st.wrap = false;
    st.lineSpacing = tm.lineSpacing;
    text::Layout lay = font->LayOut(tm.text, {0, 0, 0, 0}, st);
    float k = tm.characterSize / 10.0f;
    int maxPage = -1;
    for (const auto& q : lay.quads) maxPage = std::max(maxPage, q.page);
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
      ApplyState(ts, *it.mat, false, nullptr, atlas);
      std::vector<const Item*> one{&it};
      DrawInstances(r.StreamMesh(mesh, 1 + page), one, 0, 1);
    }
  }

  // The backdrop does not move: its geometry is made when the view's size changes, and drawn after the opaque
  // pass at the far plane, so it shows only where nothing stands. The gradient is an indexed grid (each corner
  // shaded once) and each star a single point: a software renderer pays per vertex and per triangle.
  void DrawBackdrop(int vx, int vy, int vw, int vh) {
    if (m.backdropW != vw || m.backdropH != vh || !m.backdropVao) {
      std::vector<float> v;
      std::vector<uint32_t> idx;
      GLsizei gradient = BuildBackdrop(vw, vh, v, idx);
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
      m.backdropStars = static_cast<GLsizei>(v.size() / 6) - gradient;
      m.backdropW = vw;
      m.backdropH = vh;
    }
    glViewport(vx, vy, vw, vh);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(m.backdropVao);
    m.backdrop->Use();
    glDrawElements(GL_TRIANGLES, m.backdropGridIndices, GL_UNSIGNED_INT, nullptr);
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
    glEnable(GL_CULL_FACE);
  }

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

  void RenderShadowMap(const std::vector<const Item*>& visible) {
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

  void EnsureShaftTargets(int w, int h) {
    if (m.shaftW == w && m.shaftH == h && m.shaftFbo) return;
    if (m.shaftTex) glDeleteTextures(1, &m.shaftTex);
    if (!m.shaftFbo) glGenFramebuffers(1, &m.shaftFbo);
    m.shaftTex = MakeTexture2D(w, h, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, m.shaftFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.shaftTex, 0);
    if (!m.cornerFbo) {
      glGenFramebuffers(1, &m.cornerFbo);
      m.cornerTex = MakeTexture2D(kCompositeCells[0] + 1, kCompositeCells[1] + 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE,
                                  nullptr, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, m.cornerFbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.cornerTex, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m.target);
    m.shaftW = w;
    m.shaftH = h;
    m.shaftKey = 0;
  }

  void RenderShafts(const Camera& cam, std::vector<const Item*> occluders, const Matrix4& vp, Vector3 eye, int vx,
                    int vy, int vw, int vh) {
    int w = std::max(vw / kShaftDivider, 1), h = std::max(vh / kShaftDivider, 1);
    EnsureShaftTargets(w, h);
    Vector3 dir = m.sun ? Vec::Normalize(m.sun->direction()) : Vector3(0, -1, 0);
    Vector4 s = vp * Vector4(eye - dir * 1000.0f, 1);
    Vector2 sun{0.5f, 1.25f};  // behind the camera: the light comes from above the view
    if (s.w > 0) sun = Vector2(s.x / s.w, s.y / s.w) * 0.5f + 0.5f;
    Color sc = m.sun ? m.sun->color : Color::white();
    const float aspect = static_cast<float>(vw) / std::max(vh, 1);
    // The mask and its blur depend only on where the sun and the occluders stand in the view: while neither
    // moves, the blurred shafts of the last frame are composited again.
    PassKey key;
    key.Add(vp);
    key.Add(sun);
    key.Add(aspect);
    key.Add(sc);
    AddShapes(key, occluders, false);
    const bool fresh = key.h != m.shaftKey;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // the full-screen triangle winds the other way round
    glDepthMask(GL_FALSE);
    if (fresh) {
      m.shaftKey = key.h;
      stats.shaftsRendered = true;
      glViewport(0, 0, w, h);
      glBindFramebuffer(GL_FRAMEBUFFER, m.shaftFbo);
      Program& mask = m.FullScreen(0);
      glUniform2f(mask.U("uSun"), sun.x, sun.y);
      glUniform1f(mask.U("uAspect"), aspect);
      glUniform3f(mask.U("uSunColor"), sc.r, sc.g * 0.97f, sc.b * 0.9f);
      glBindVertexArray(m.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glEnable(GL_CULL_FACE);
      DrawDepthOnly(occluders, vp, Color::black());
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
    }
    glViewport(vx, vy, vw, vh);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    Program& comp = m.FullScreen(2);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m.emptyVao);
    glUniform1f(comp.U("uIntensity"), std::clamp(cam.lightShaftIntensity, 0.0f, 10.0f) * 0.35f);
    glBindTexture(GL_TEXTURE_2D, m.cornerTex);
    glDrawArrays(GL_TRIANGLES, 0, kCompositeCells[0] * kCompositeCells[1] * 6);
    stats.drawCalls += 1;
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    stats.shaftsDrawn = true;
  }
};

}  // namespace

void GlRenderer::EnsureSceneTarget(int w, int h) {
  Impl& m = *impl_;
  if (m.sceneFbo && m.sceneW == w && m.sceneH == h) return;
  if (!m.sceneFbo) {
    glGenFramebuffers(1, &m.sceneFbo);
    glGenRenderbuffers(1, &m.sceneColor);
    glGenRenderbuffers(1, &m.sceneDepth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, m.sceneColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, m.sceneDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, m.sceneFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.sceneColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m.sceneDepth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  m.sceneW = w;
  m.sceneH = h;
}

void GlRenderer::Render(World& world, int W, int H) {
  Impl& m = *impl_;
  stats_ = {};
  for (uint32_t id : detail::TakeReleasedTextures()) {
    auto it = m.textures.find(id);
    if (it != m.textures.end()) {
      glDeleteTextures(1, &it->second.name);
      m.textures.erase(it);
    }
  }
  for (uint32_t id : detail::TakeReleasedMeshes()) {
    auto it = m.meshes.find(id);
    if (it != m.meshes.end()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      m.meshes.erase(it);
    }
  }
  if (auto* f = text::Font::Default()) f->TrimAtlas();
  m.time = Time::unscaledTime();
#ifdef SB_HAS_UI
  Ui::SyncLayout();  // meshes on a pixel-space canvas stand where their rectangles are
#endif

  // Gather the scene.
  m.items.clear();
  m.states.clear();
  m.stateOf.clear();
  m.pointLights.clear();
  m.cameras.clear();
  m.sun = nullptr;
  Gatherer g{m, *this, {}};
  for (const auto& sp : world.objects()) {
    GameObject* o = sp.get();
    if (!o || o->IsDestroyed() || !o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      if (c->IsDestroyed() || !c->enabled()) continue;
      Component* comp = c.get();
      if (auto* cam = dynamic_cast<Camera*>(comp)) {
        m.cameras.push_back(cam);
      } else if (auto* l = dynamic_cast<Light*>(comp)) {
        if (l->type == LightType::Directional) {
          if (!m.sun || l->intensity > m.sun->intensity) m.sun = l;
        } else if (l->intensity > 0 && l->range > 0) {
          m.pointLights.push_back(l);
        }
      } else if (auto* r = dynamic_cast<Renderer*>(comp)) {
        g.Add(r, o);
      }
    }
  }
  std::stable_sort(m.cameras.begin(), m.cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  const bool good = QualitySettings::GetQualityLevel() >= 1;
  const QualitySettings::QualityStepLook look = QualitySettings::LookOfStep(QualitySettings::GetQualityStep());
  if (look.softShadows != m.shadowSoft) {
    m.shadowSoft = look.softShadows;
    glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    const GLint filter = m.shadowSoft ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  // The cameras draw into a smaller picture on the lower steps; everything after them draws into the window.
  int SW = W, SH = H;
  m.target = 0;
  if (look.sceneScale < 1.0f && !m.cameras.empty()) {
    SW = std::max(static_cast<int>(std::lround(W * look.sceneScale)), 1);
    SH = std::max(static_cast<int>(std::lround(H * look.sceneScale)), 1);
    EnsureSceneTarget(SW, SH);
    m.target = m.sceneFbo;
  }
  Frame f{*this, m, stats_, SW, SH, false, false, Matrix4(1), {}};
  m.instanceOffset = m.instanceCapacity;  // a fresh instance buffer each frame

  glBindFramebuffer(GL_FRAMEBUFFER, m.target);
  glViewport(0, 0, SW, SH);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  if (m.cameras.empty()) {
    glClearColor(0.05f, 0.08f, 0.25f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  Camera* mainCam = Camera::main();
  using Item = Impl::Item;
  using Kind = Impl::Kind;
  for (Camera* cam : m.cameras) {
    int vx = static_cast<int>(cam->viewport.x * SW), vy = static_cast<int>(cam->viewport.y * SH);
    int vw = std::max(static_cast<int>(cam->viewport.width * SW), 1);
    int vh = std::max(static_cast<int>(cam->viewport.height * SH), 1);
    Matrix4 view = cam->viewMatrix(), proj = cam->projectionMatrix(), vp = proj * view;
    Vector3 eye = cam->transform().position(), fwd = cam->transform().forward();
    auto planes = FrustumPlanes(vp);
    std::vector<const Item*> opaque, transparent, occluders;
    for (Item& it : m.items) {
      if (it.canvas3d || !(cam->cullingMask & it.layerBit)) continue;
      if (it.r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
      if (!Visible(planes, it.bounds)) continue;
      it.depth = glm::dot(it.bounds.center - eye, fwd);
      if (it.kind == Kind::Mesh && it.queue < 2500)
        opaque.push_back(&it);
      else
        transparent.push_back(&it);
    }
    bool shadows = good && m.sun && m.sun->shadows != LightShadows::None && m.sun->shadowStrength > 0;
    // Even a frame with nothing to cast (an empty grid) draws with the shadow programs, at no strength: a
    // program of its own for that frame would be compiled in the middle of the game.
    f.frameHasShadows = f.frameHasShadows || shadows;
    if (shadows && cam == m.cameras.front()) f.RenderShadowMap(opaque);
    shadows = shadows && stats_.shadowsDrawn;

    glViewport(vx, vy, vw, vh);
    bool partial = vx != 0 || vy != 0 || vw != SW || vh != SH;
    if (partial) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(vx, vy, vw, vh);
    }
    glDepthMask(GL_TRUE);
    switch (cam->clearFlags) {
      case Camera::Clear::SolidColor:
        glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, cam->backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::Clear::SpaceBackdrop:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::Clear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::Clear::Nothing:
        break;
    }
    if (partial) glDisable(GL_SCISSOR_TEST);

    // What blocks the sun's shafts is what casts a shadow (the grid under the blocks does not).
    for (const Item* it : opaque)
      if (it->casts) occluders.push_back(it);
    f.SetupLit(vp, eye, true, shadows);
    f.DrawOpaque(opaque);
    f.Flush();
    if (cam->clearFlags == Camera::Clear::SpaceBackdrop) f.DrawBackdrop(vx, vy, vw, vh);
    if (!transparent.empty()) {
      f.SetupLit(vp, eye, true, shadows);
      f.DrawTransparent(transparent, eye, view);
    }
    if (good && look.lightShafts && cam == mainCam && cam->lightShaftIntensity > 0.001f)
      f.RenderShafts(*cam, occluders, vp, eye, vx, vy, vw, vh);
  }
  if (m.target) {
    // The smaller scene, scaled up with linear filtering into the whole window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, SW, SH, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.target = 0;
  }

  // Meshes standing in the pixel-space 3D canvas: orthographic in screen pixels, with a depth buffer of their own.
  std::vector<const Item*> canvasOpaque, canvasTransparent;
  for (Item& it : m.items) {
    if (!it.canvas3d || it.r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
    it.depth = it.bounds.center.z;
    (it.kind == Kind::Mesh && it.queue < 2500 ? canvasOpaque : canvasTransparent).push_back(&it);
  }
  glViewport(0, 0, W, H);
  auto paint = [&](const std::function<void(Draw2D&)>& painter) {
    draw2d_->Begin(W, H);
    try {
      painter(*draw2d_);
    } catch (const std::exception& e) {
      static int reported = 0;
      if (reported++ < 3) Debug::LogWarning(std::string("Interface painting failed: ") + e.what());
    }
    draw2d_->End();
    stats_.drawCalls += draw2d_->lastBatchCount();
  };
  // The flat panels of pixel-space canvases go first when they are painted apart, so the meshes stand in front.
  if (const auto& back = PixelSpacePainter()) {
    paint(back);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
  }
  if (!canvasOpaque.empty() || !canvasTransparent.empty()) {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    Matrix4 vp = glm::ortho(0.0f, static_cast<float>(W), 0.0f, static_cast<float>(H), -100000.0f, 100000.0f);
    Vector3 eye{W * 0.5f, H * 0.5f, -100000.0f};
    f.SetupLit(vp, eye, false, false);
    f.DrawOpaque(canvasOpaque);
    if (!canvasTransparent.empty()) f.DrawTransparent(canvasTransparent, eye, Matrix4(1));
  }

  // The interface on top of everything.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  if (const auto& painter = InterfacePainter()) paint(painter);
  glBindVertexArray(0);
  stats_.empty = m.cameras.empty() && stats_.drawCalls == 0;
  glEnable(GL_DEPTH_TEST);
}

}  // namespace sb::gl
