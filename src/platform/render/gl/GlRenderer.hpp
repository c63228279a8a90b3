// The OpenGL renderer (internal to the platform): draws a world's cameras, lights and renderers, then the
// interface painter. Needs a current GL 3.3 core context; the SDL backend makes one and owns this.
#pragma once

#include "platform/render/gl/Gl.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Draw2D.hpp"
#include "platform/render/Mesh.hpp"

namespace sb {
class World;
class Texture;
class Camera;
namespace text {
class Font;
}
}  // namespace sb

namespace sb::gl {

// A linked shader program; uniform locations are looked up once, by name, when first asked for.
class Program {
 public:
  Program(const char* name, const char* vertex, const char* fragment);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  void Use() const { glUseProgram(id_); }
  GLint U(const char* uniform);
  GLuint id() const { return id_; }
  int passSerial = -1;  // the pass whose uniforms it holds (the renderer's bookkeeping)
  int lightsHeld = -1;  // which of the pass's point lights its light uniforms hold (a bit each)

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint32_t version = 0;
  size_t vboBytes = 0, iboBytes = 0;
};

// Per-frame figures, for the benchmark and tests.
struct FrameStats {
  int drawCalls = 0;
  int instances = 0;
  int shadowCasters = 0;
  bool shadowsDrawn = false;
  bool shaftsDrawn = false;
  bool shadowMapRendered = false;  // the shadow map was drawn afresh this frame (not kept from the last)
  bool shaftsRendered = false;     // the shafts' mask and blur were worked out afresh this frame
  bool empty = false;              // no camera and no interface: only the plain clear colour
};

class GlDraw2D;

// Whether lit meshes are drawn without their normal and detail maps: chosen when the GL renderer string names
// a software rasteriser ("llvmpipe", "softpipe", "swrast"), unless `fullShadingEnv` (the value of
// STARBLOCKS_FULL_SHADING, null when unset) is "1". Base colour and picture, diffuse light, the highlight,
// shadows and shafts stay; only the fine surface grain goes, about a quarter of a software frame.
bool UseLighterShading(const char* rendererString, const char* fullShadingEnv);
// Whether the GL renderer string names a software rasteriser.
bool IsSoftwareRasteriser(const char* rendererString);

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws the frame of `world` into the current framebuffer of `width` x `height` pixels.
  void Render(World& world, int width, int height);
  const FrameStats& stats() const { return stats_; }
  // The quality chosen once at start from the GL renderer (see UseLighterShading).
  bool lighterShading() const { return lighterShading_; }
  // After uploading a picture that does not keep its pixels, free its CPU copy (see Texture::keepPixels).
  void SetReleaseUploadedPixels(bool on) { releaseUploadedPixels_ = on; }

  // Readies the rasteriser's own programs for the kinds of drawing the game does, one kind at a time, in the
  // order the first frames of the scenes need them, so that a frame does not wait for them. The work of a
  // kind is done in the first frame that draws with it otherwise (a tenth of a second or so each when the
  // driver's program cache is cold). Stops between kinds once `stop` is set; a later call goes on from there.
  // Nothing may draw meanwhile; it may run on another thread that has the context current. True while
  // kinds are left.
  bool WarmUp(int width, int height, const std::atomic<bool>& stop);
  bool warmUpLeft() const;
  // Paints the pictures and lays out the text the next frame of `world` draws, without GL: the CPU's share of
  // a first frame, done while WarmUp still has the context on its thread.
  void PaintAhead(World& world);

  // Caches used by the passes and by the interface painter.
  GLuint TextureFor(const Texture* t);  // white when null
  GLuint AtlasPage(text::Font& font, int page);
  GLuint white() const { return white_; }
  GpuMesh& MeshFor(const Mesh& m);
  // Uploads a mesh that changes every frame into one of the streaming slots.
  GpuMesh& StreamMesh(const Mesh& m, int slot);

  struct Impl;

 private:
  // The smaller picture the 3D scene is drawn into on the lower quality steps (made again on a new size).
  void EnsureSceneTarget(int width, int height);
  void ReleaseSceneTarget();

  std::unique_ptr<Impl> impl_;
  std::unique_ptr<GlDraw2D> draw2d_;
  FrameStats stats_;
  GLuint white_ = 0;
  int warmedKinds_ = 0;  // how many kinds of drawing WarmUp has readied
  bool lighterShading_ = false;
  bool releaseUploadedPixels_ = false;
};

// Reads the framebuffer's pixels (RGBA, rows top to bottom) for screenshots and pixel tests.
std::vector<uint8_t> ReadPixelsTopDown(int x, int y, int width, int height);

}  // namespace sb::gl
