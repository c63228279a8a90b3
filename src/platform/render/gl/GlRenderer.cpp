/*
 * Draws one frame of a world into a window through OpenGL and keeps the GPU copies that frames
 * share. Render gathers the enabled renderers, lights and cameras into flat lists, draws each
 * camera's view, then the meshes on pixel-space canvases, and last the interface. TextureFor,
 * MeshFor and AtlasPage upload on demand by comparing a stored version with the object's own,
 * while StreamMesh uploads at each call. The constructor, the destructor and the drawing methods
 * need the GL context to be current.
 */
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
#include "platform/render/gl/RendererPasses.hpp"
#include "platform/render/gl/Shaders.hpp"
#if __has_include("platform/ui/Ui.hpp")
#include "platform/ui/Ui.hpp"
// Without the interface header the canvas lookups compile away, and no object counts as standing
// on a pixel-space canvas.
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
using namespace passes;

// ---- Program ----

namespace {
#ifdef SB_WEB
// WebGL 2 takes the same shaders as OpenGL ES 3.0 source: its own first line, and precisions spelt out.
std::string ForThisGl(const char* src) {
  static const std::string kDesktop = "#version 330 core\n";
  std::string s(src);
  // This tests for a prefix; a source with any other first line goes through unchanged.
  if (s.rfind(kDesktop, 0) == 0)
    s.replace(0, kDesktop.size(),
              "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
              "precision highp sampler2DShadow;\n");
  return s;
}
#else
const char* ForThisGl(const char* src) { return src; }
#endif

// Throws with the driver's log when the source does not compile, so a returned name is a compiled
// shader. The text is a std::string or a plain pointer depending on the build; `&text[0]` fits
// both, and `text` must live until glShaderSource has copied it.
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

// Asks GL for a uniform once per program and remembers the answer, including the -1 for a name the
// linked program does not use; GL ignores a glUniform call on -1.
GLint Program::U(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

// ---- the renderer's insides (RendererPasses.hpp) ----

bool IsSoftwareRasteriser(const char* rendererString) {
  if (!rendererString) return false;
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (std::strstr(rendererString, name)) return true;
  return false;
}

// The variable must be exactly "1" to force full shading. Otherwise the driver's name decides: one
// containing "llvmpipe" gives true, and a null name gives false.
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
  // The script side allocated this string on the C heap, so it is freed here once `s` holds a
  // copy.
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

namespace {
// The plain white picture under untextured drawing (the interface's plain and rounded shapes). It is made
// like the game's own square pictures (a mipmapped 2 x 2, filtered the same, clamped), because the software
// rasteriser readies a program of its own for every different kind of picture: the plain shapes then share
// the pictures' program instead of costing one more before the first frame.
GLuint MakeWhite() {
  const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexStorage2D(GL_TEXTURE_2D, 2, GL_RGBA8, 2, 2);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // Level 1 is a single pixel and reads just the first four bytes of the same array.
  glTexSubImage2D(GL_TEXTURE_2D, 1, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}
}  // namespace

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  const std::string rendererName = RendererName();
  const char* rendererString = rendererName.c_str();
  lighterShading_ = UseLighterShading(rendererString, std::getenv("STARBLOCKS_FULL_SHADING"));
  if (lighterShading_) m.litDropped = kBumpMap | kDetail;
  // Depends on the rasteriser alone, so it stays on when the environment variable forces full
  // shading.
  m.flushInChunks = IsSoftwareRasteriser(rendererString);
  Debug::Log(lighterShading_ ? "Renderer: software rasteriser, lighter block shading" : "Renderer: full block shading");
  m.shadow = std::make_unique<Program>("shadow", kShadowVertex, kShadowFragment);
  m.backdrop = std::make_unique<Program>("backdrop", kBackdropVertex, kBackdropFragment);
  glGenVertexArrays(1, &m.emptyVao);
  glGenBuffers(1, &m.instanceVbo);

  const uint8_t flat[4] = {128, 128, 255, 255}, grey[4] = {128, 128, 128, 255};
  white_ = MakeWhite();
  m.flatNormal = MakeTexture2D(1, 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, flat, GL_NEAREST);
  m.grey = MakeTexture2D(1, 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, grey, GL_NEAREST);

  // The shadow map: depth compared in the sampler, filtered for soft edges.
  // 16-bit depth is plenty across the few metres a shadow covers here, and half the memory of 24.
  m.shadowTex = MakeTexture2D(kShadowMapSize, kShadowMapSize, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT,
                              GL_UNSIGNED_SHORT, nullptr, GL_LINEAR);
  // These settings reach the shadow map because MakeTexture2D leaves its texture bound. With
  // comparison on, sampling yields the result of the depth test rather than the stored depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m.shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadowTex, 0);
  GLenum none = GL_NONE;
  // The framebuffer has a depth texture and no colour, so drawing and reading colour are both
  // switched off for it.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  {
    // All zeros, with one pixel per corner of the backdrop's grid: DrawBackdrop binds it when a
    // view has no shafts, so the same program runs with nothing to add.
    const std::vector<uint8_t> none(static_cast<size_t>(kCompositeCells[0] + 1) * (kCompositeCells[1] + 1) * 4, 0);
    m.noShaftsTex = MakeTexture2D(kCompositeCells[0] + 1, kCompositeCells[1] + 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE,
                                  none.data(), GL_LINEAR);
  }
  // All three corners share one point, so drawing this triangle covers no pixels.
  m.warmTriangle.vertices.assign(3, Vector3(0));
  m.warmTriangle.triangles = {0, 1, 2};
  draw2d_ = std::make_unique<GlDraw2D>(*this);
  // Switched on last here and off first in the destructor, so the queue is active just while a
  // renderer exists to empty it in Render.
  detail::SetGpuReleaseQueueActive(true);
}

GlRenderer::~GlRenderer() {
  detail::SetGpuReleaseQueueActive(false);
  Impl& m = *impl_;
  // Goes first, while the rest of the renderer still stands: GlDraw2D deletes GL objects of its
  // own and holds a reference to this renderer.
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
  GLuint texs[] = {white_, m.flatNormal, m.grey, m.shadowTex, m.shaftTex, m.cornerTex, m.noShaftsTex};
  // GL ignores names that are still 0, such as a shaft texture that was not made. The count must
  // match the array above.
  glDeleteTextures(7, texs);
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
  // Halves the longer side down to 1: 8 x 4 goes 8, 4, 2, 1, so it has 4 levels.
  int levels = 1;
  if (mipmaps)
    for (int e = std::max(w, h); e > 1; e /= 2) ++levels;
  // glTexStorage2D fixes the size and level count for good, so it may run once per texture name;
  // later uploads of the same size pass `allocate` as false.
  if (allocate) glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, w, h);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, base.data());
  std::vector<uint8_t> above, level;
  for (int lv = 1; lv < levels; ++lv) {
    const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    level.assign(static_cast<size_t>(nw) * nh * 4, 0);
    const std::vector<uint8_t>& a = lv == 1 ? base : above;
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x) {
        // The clamp matters once a side has shrunk to 1: both samples then fall on the same pixel,
        // and a 4 x 1 level averages pairs along x alone.
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        const uint8_t* p00 = &a[(static_cast<size_t>(y0) * w + x0) * 4];
        const uint8_t* p10 = &a[(static_cast<size_t>(y0) * w + x1) * 4];
        const uint8_t* p01 = &a[(static_cast<size_t>(y1) * w + x0) * 4];
        const uint8_t* p11 = &a[(static_cast<size_t>(y1) * w + x1) * 4];
        uint8_t* o = &level[(static_cast<size_t>(y) * nw + x) * 4];
        // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43 and give 45 / 4 = 11, where
        // plain division would give 10.
        for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((p00[k] + p10[k] + p01[k] + p11[k] + 2) / 4);
      }
    glTexSubImage2D(GL_TEXTURE_2D, lv, 0, 0, nw, nh, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    // The finished level becomes the source of the next one, so w and h must shrink with it.
    // Swapping lets the two buffers trade memory instead of copying.
    above.swap(level);
    w = nw;
    h = nh;
  }
}
}  // namespace

// Gives the GL texture for `t`, or the white one for null, uploading it when the stored version
// differs. Contents and sampling settings are checked apart, so changing a filter costs no upload.
// A texture that is not null is left bound to the active unit, replacing what was there.
GLuint GlRenderer::TextureFor(const Texture* t) {
  if (!t) return white_;
  auto& g = impl_->textures[t->id()];
  if (g.name == 0) glGenTextures(1, &g.name);
  glBindTexture(GL_TEXTURE_2D, g.name);
  if (g.version != t->version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A texture's storage is fixed once made; new pixels of the same size go into it.
    const bool allocate = g.width != t->width() || g.height != t->height();
    // Fixed storage cannot be resized, so a new name replaces the old one. The new name starts
    // with GL's own wrapping, and the impossible wrap value makes the block below set it.
    if (allocate && g.width) {
      glDeleteTextures(1, &g.name);
      glGenTextures(1, &g.name);
      glBindTexture(GL_TEXTURE_2D, g.name);
      g.wrap = static_cast<TextureWrapMode>(-1);
    }
    if (t->hasPixels()) {
      UploadLevels(t->width(), t->height(), t->pixels(), t->mipmaps(), allocate);
      // Comes after the upload, which reads the pixels by reference. Releasing leaves the version
      // alone, so the GPU copy still counts as current and a painted texture is not painted again
      // for it.
      if (releaseUploadedPixels_ && !t->keepPixels) const_cast<Texture*>(t)->ReleasePixels();
    } else {
      // Its pixels went with an earlier renderer's upload: it shows blank here rather than reading nothing.
      if (allocate) glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, t->width(), t->height());
      Debug::LogWarning("Rendering: the picture \"" + t->name + "\" has no pixels left to upload");
    }
    g.width = t->width();
    g.height = t->height();
    // Recorded even when there was nothing to upload, so the warning above comes once per version
    // instead of on each use.
    g.version = t->version();
    // Matches no real filter, so the settings below are applied again after every upload.
    g.filter = static_cast<FilterMode>(-1);
  }
  if (g.filter != t->filterMode || g.wrap != t->wrapMode) {
    bool mips = t->mipmaps();
    // The mipmap filters are chosen just for textures made with smaller levels: Bilinear takes the
    // nearest level, Trilinear blends two.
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

// Gives the texture for one page of glyphs, uploading the whole page when its version has changed,
// or the white texture for a page number that does not exist. A real page is left bound.
GLuint GlRenderer::AtlasPage(text::Font& font, int page) {
  Impl& m = *impl_;
  // Versions noted under another generation no longer say what a page holds, so they are all reset
  // and the pages are compared afresh as they are asked for.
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
    // Pages hold one byte per pixel, so rows are declared tightly packed; 4 is put back afterwards
    // for the RGBA uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, text::Font::kPageSize, text::Font::kPageSize, GL_RED, GL_UNSIGNED_BYTE,
                    pages[page].alpha.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    a.version = pages[page].version;
  }
  return a.name;
}

namespace {
// Packs the mesh into one buffer of 16 floats per vertex (position 3, normal 3, uv 2, tangent 4,
// colour 4) and records that layout in the mesh's vertex array. A mesh that fails validation gets
// an index count of 0 and no data.
void UploadMesh(GpuMesh& g, const Mesh& m, GLenum usage) {
  // A mesh made by hand with indices past its vertices would make the GPU read outside its buffer: draw
  // nothing for it and say why, once per change.
  if (std::string why = m.Validate(); !why.empty()) {
    Debug::LogWarning("Rendering: the mesh \"" + m.name + "\" is not drawn: " + why);
    g.indexCount = 0;
    g.version = m.version();
    // Names are made even for a rejected mesh: MeshFor uploads whenever vao is 0, so without them
    // it would validate and warn again on each use.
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
    // A vertex past the end of an attribute list gets a default: a normal pointing up, uv 0, a
    // tangent along x, or white.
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
  // A streamed mesh that fits overwrites the start of the existing buffer: 6400 bytes held take a
  // 3200-byte mesh without a new allocation. The recorded size stays 6400, so a later mesh of that
  // size still fits.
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
  // The index buffer binding is stored in the vertex array that is bound, so this has to come
  // before the array is unbound below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  size_t ibytes = m.triangles.size() * sizeof(uint32_t);
  if (usage == GL_STREAM_DRAW && ibytes <= g.iboBytes) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), m.triangles.data());
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), m.triangles.data(), usage);
    g.iboBytes = ibytes;
  }
  // Counts just this mesh's indices; older ones left further on in a reused stream buffer stay
  // outside it.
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

// Uploads on each call without looking at the version, so a slot holds whatever was streamed into
// it last. Growing the list may move its entries: do not keep an earlier reference across a call
// with a higher slot.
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
  // GL returns the bottom row first: with h = 3, output row 0 is copied from source row 2.
  for (int r = 0; r < h; ++r) std::copy_n(&px[static_cast<size_t>(h - 1 - r) * row], row, &out[r * row]);
  return out;
}

// ---- the frame ----

namespace {

bool UnderPixelSpaceCanvas(GameObject* o) {
#ifdef SB_HAS_UI
  // The nearest canvas on the way up decides, whatever mode the canvases above it have.
  for (Transform* t = &o->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c->renderMode == Canvas::RenderMode::PixelSpace3D;
#else
  (void)o;
#endif
  return false;
}

// Condenses a material into the values that decide how it is drawn, so that materials set up alike
// can share one index (see StateIndex). An absent texture leaves its flag unset. `forSprite` makes
// any shader unlit, which is why one material can have two states.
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
  // The material's own value wins when it is set. Only Sprite and Text shaders without one take
  // the fallbacks in these three lines: 5, 10 and no depth writing.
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
  // These statics last as long as the program, so items may keep pointers to them and StateIndex
  // may use their addresses as keys.
  static Material standard(ShaderKind::Standard), sprite(ShaderKind::Sprite), text(ShaderKind::Text);
  return k == ShaderKind::Sprite ? sprite : k == ShaderKind::Text ? text : standard;
}

}  // namespace

// ---- gathering ----

namespace {

// Turns renderers into entries of m.items, one call of Add each. Render makes a new Gatherer per
// frame, so the answers in canvasOf cannot outlast a change of parent or canvas between frames.
struct Gatherer {
  GlRenderer::Impl& m;
  GlRenderer& r;
  std::unordered_map<const GameObject*, bool> canvasOf;

  // A Canvas on the object itself decides first. Otherwise the answer is stored under the parent,
  // so siblings share one walk up the tree; an object with neither a Canvas nor a parent is
  // outside.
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
      // Sprites, lines and text bypass this cache, which is keyed by material alone: the same
      // material on a mesh may have another state.
      auto it = m.stateOf.find(&mat);
      if (it != m.stateOf.end()) return it->second;
    }
    MatState s = StateOf(mat, r, forSprite);
    int idx = -1;
    // A search by value, so two materials set up alike get the same index.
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

  // Fills an Item with what drawing needs and appends it. A renderer with nothing to show returns
  // before that: no mesh vertices, no sprite texture, fewer than two line points, or empty text.
  // The Item borrows raw pointers to the renderer, mesh and material, so it is good for the
  // current frame only.
  void Add(Renderer* rend, GameObject* o) {
    using Kind = GlRenderer::Impl::Kind;
    GlRenderer::Impl::Item it;
    it.r = rend;
    // The clamp keeps the shift within 32 bits: layer 40 counts as 31.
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
      // The way from the pivot to the sprite's middle: a 2 x 1 sprite with pivot (0, 0) shifts by
      // (1, 0.5), and a central pivot shifts by 0.
      Vector2 off = (Vector2(0.5f) - sr->sprite->pivot()) * size;
      // The scale acts before the shift, so a flip mirrors the picture but not the pivot offset.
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
    // 2500 is where Render divides opaque meshes from transparent ones, so sprites, lines and text
    // are queued as transparent even with an opaque material.
    if (forSprite) it.queue = std::max(it.queue, 2500);
    m.items.push_back(it);
  }
};

}  // namespace

// ---- drawing ----

void GlRenderer::EnsureSceneTarget(int w, int h) {
  Impl& m = *impl_;
  // The target is kept between frames and remade only when the size changes.
  if (m.sceneFbo && m.sceneW == w && m.sceneH == h) return;
  if (!m.sceneFbo) {
    glGenFramebuffers(1, &m.sceneFbo);
    glGenRenderbuffers(1, &m.sceneColor);
    glGenRenderbuffers(1, &m.sceneDepth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, m.sceneColor);
  // Calling this again replaces the storage under the same name, so a resize needs no new GL
  // objects.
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

void GlRenderer::ReleaseSceneTarget() {
  Impl& m = *impl_;
  glDeleteFramebuffers(1, &m.sceneFbo);
  glDeleteRenderbuffers(1, &m.sceneColor);
  glDeleteRenderbuffers(1, &m.sceneDepth);
  // Zeroed names make the next EnsureSceneTarget create everything anew and keep the destructor
  // from deleting them again.
  m.sceneFbo = m.sceneColor = m.sceneDepth = 0;
  m.sceneW = m.sceneH = 0;
}

// The order of the passes matters, as later ones paint over earlier ones: cameras by rising depth,
// the scale-up into the window, pixel-space panels, canvas meshes, then the interface. Gathering
// comes first because the passes read m.items. The gathered lists hold raw pointers into the
// world, so its objects must stay alive until the last mesh pass is done.
void GlRenderer::Render(World& world, int W, int H) {
  Impl& m = *impl_;
  stats_ = {};
  // Destroyed textures and meshes leave just their ids behind, and their GL names are deleted
  // here. An id that was not uploaded has no entry and is skipped.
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
  // Must be emptied together with `states`, whose positions it stores. Its keys are material
  // addresses, which another material could occupy by the next frame.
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
          // The brightest directional light becomes the sun; on a tie the first one found stays.
          if (!m.sun || l->intensity > m.sun->intensity) m.sun = l;
        } else if (l->intensity > 0 && l->range > 0) {
          m.pointLights.push_back(l);
        }
      } else if (auto* r = dynamic_cast<Renderer*>(comp)) {
        g.Add(r, o);
      }
    }
  }
  // The sort is stable, so cameras of equal depth keep the order in which they were found and
  // overlapping views do not swap places.
  std::stable_sort(m.cameras.begin(), m.cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // Which of the point lights the passes use (the first few) reach each renderer: a light adds nothing past its
  // range, so a renderer is drawn with only the lights whose range meets its bounds.
  {
    const int n = std::min(static_cast<int>(m.pointLights.size()), Light::kMaxPointLights);
    for (Impl::Item& it : m.items) {
      it.lights = 0;
      for (int i = 0; i < n; ++i) {
        const Vector3 p = m.pointLights[i]->transform().position();
        // The distance from the light to the bounding box, taken per axis and 0 inside it: a light
        // at x = 5 and a box centred at 0 with extent 1 are 4 apart, so a range of 4.5 reaches it
        // and a range of exactly 4 does not.
        const Vector3 out = glm::max(glm::abs(p - it.bounds.center) - it.bounds.extents, Vector3(0));
        if (glm::length(out) < m.pointLights[i]->range) it.lights |= 1 << i;
      }
    }
  }

  const bool good = QualitySettings::GetQualityLevel() >= 1;
  const QualitySettings::QualityStepLook look = QualitySettings::LookOfStep(QualitySettings::GetQualityStep());
  // The filter is stored with the shadow texture, so it is touched just when the setting changes.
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
    // A 1280 x 720 window at a scale of 0.5 gives a 640 x 360 scene; the max keeps a tiny window
    // from asking for a target of size 0.
    SW = std::max(static_cast<int>(std::lround(W * look.sceneScale)), 1);
    SH = std::max(static_cast<int>(std::lround(H * look.sceneScale)), 1);
    EnsureSceneTarget(SW, SH);
    m.target = m.sceneFbo;
  } else if (look.sceneScale >= 1.0f && m.sceneFbo) {
    ReleaseSceneTarget();  // back at full resolution: its picture and depth are megabytes nothing reads
  }
  Frame f{*this, m, stats_, SW, SH, false, false, Matrix4(1), {}};
  m.instanceOffset = m.instanceCapacity;  // a fresh instance buffer each frame

  StartFrameState(m.target, SW, SH);
  if (m.cameras.empty()) {
    glClearColor(0.05f, 0.08f, 0.25f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  Camera* mainCam = Camera::main();
  using Item = Impl::Item;
  using Kind = Impl::Kind;
  for (Camera* cam : m.cameras) {
    // Viewports are fractions of the target: x = 0.5 on a scene 640 pixels wide starts at pixel
    // 320.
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
      // Distance along the view direction, rewritten for each camera. The lists keep pointers to
      // the items, so m.items must not grow from here on.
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
    // The map is drawn once, from the opaque items the first camera sees, and later cameras share
    // it.
    if (shadows && cam == m.cameras.front()) f.RenderShadowMap(opaque);
    shadows = shadows && stats_.shadowsDrawn;

    // What blocks the sun's shafts is what casts a shadow (the grid under the blocks does not). Over the space
    // backdrop the shafts need no pass of their own: the backdrop and the lit renderers add them as they draw.
    const bool camShafts = good && look.lightShafts && cam == mainCam && cam->lightShaftIntensity > 0.001f;
    const bool overBackdrop = cam->clearFlags == Camera::Clear::SpaceBackdrop;
    if (camShafts) {
      for (const Item* it : opaque)
        if (it->casts) occluders.push_back(it);
      f.UpdateShafts(*cam, occluders, vp, eye, vw, vh);
    }
    // Nonzero only when the backdrop and the lit shaders add the shafts themselves. On other
    // backgrounds it stays 0 and CompositeShafts lays them over the finished view, so they are not
    // added twice.
    const float shafts = camShafts && overBackdrop ? Frame::ShaftIntensity(*cam) : 0.0f;

    glViewport(vx, vy, vw, vh);
    bool partial = vx != 0 || vy != 0 || vw != SW || vh != SH;
    // glClear ignores the viewport but obeys the scissor box; without it a camera covering half
    // the target would wipe the other half too.
    if (partial) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(vx, vy, vw, vh);
    }
    // glClear leaves the depth buffer alone while depth writes are off, so the mask has to be on
    // first.
    glDepthMask(GL_TRUE);
    switch (cam->clearFlags) {
      case Camera::Clear::SolidColor:
        glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, cam->backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::Clear::SpaceBackdrop:
        // Colour is not cleared, because DrawBackdrop paints the whole view right after.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::Clear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::Clear::Nothing:
        break;
    }
    if (partial) glDisable(GL_SCISSOR_TEST);

    if (overBackdrop) f.DrawBackdrop(vx, vy, vw, vh, shafts);
    f.SetupLit(vp, eye, true, shadows, shafts);
    f.DrawOpaque(opaque);
    f.Flush();
    if (!transparent.empty()) {
      f.SetupLit(vp, eye, true, shadows, shafts);
      f.DrawTransparent(transparent, eye, view);
    }
    if (camShafts && !overBackdrop) f.CompositeShafts(*cam, vx, vy, vw, vh);
  }
  if (m.target) {
    // The smaller scene, scaled up into the whole window: with linear filtering, or (at half the size) each
    // pixel doubled, which costs a software renderer two thirds of the filtered scale-up.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test would cut this copy as well, which is one more reason to switch it off
    // after a camera's clear.
    glBlitFramebuffer(0, 0, SW, SH, 0, 0, W, H, GL_COLOR_BUFFER_BIT, look.smoothScaleUp ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.target = 0;
  }

  // Meshes standing in the pixel-space 3D canvas: orthographic in screen pixels, with a depth buffer of their own.
  std::vector<const Item*> canvasOpaque, canvasTransparent;
  for (Item& it : m.items) {
    if (!it.canvas3d || it.r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
    // With no camera in this pass, the z of the item's centre serves as its depth.
    it.depth = it.bounds.center.z;
    (it.kind == Kind::Mesh && it.queue < 2500 ? canvasOpaque : canvasTransparent).push_back(&it);
  }
  glViewport(0, 0, W, H);
  auto paint = [&](const std::function<void(Draw2D&)>& painter) {
    draw2d_->Begin(W, H);
    try {
      // When a painter throws, End still runs, so the shapes gathered until then are drawn. The
      // first three failures are logged and later ones are not, which keeps a painter that fails
      // on every frame from flooding the log.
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
    // Painting switches both off in GlDraw2D::Flush, and the meshes that follow need them.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
  }
  if (!canvasOpaque.empty() || !canvasTransparent.empty()) {
    glDepthMask(GL_TRUE);
    // Depth left over from the scene would hide parts of these meshes, so it is cleared while the
    // colour stays; they then hide only one another.
    glClear(GL_DEPTH_BUFFER_BIT);
    // One unit is one pixel here, with the origin at the window's lower left corner.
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
  // True when there was no camera and nothing was drawn, interface included, so the window shows
  // just the clear colour.
  stats_.empty = m.cameras.empty() && stats_.drawCalls == 0;
  glEnable(GL_DEPTH_TEST);
}

}  // namespace sb::gl
