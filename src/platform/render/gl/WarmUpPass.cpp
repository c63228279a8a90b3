// Readying the software rasteriser's programs ahead of the frames that need them.
//
// A software rasteriser turns each shader into machine code once for every kind of drawing it meets: the
// program, the blending and depth state, and the kind of each picture it reads (its format, whether its sides
// are powers of two, its filtering and wrapping). With the driver's program cache cold each kind costs 20 to
// 120 ms in the first frame that draws with it, and the first frame of a scene meets ten or so. WarmUp draws
// one triangle that covers no pixel with each kind the game's scenes draw with, the same way the passes do,
// so the work is done before the frame (on the window's other thread while a scene is built; see the window
// backend). It only draws: it makes no picture or scene object, and reads nothing the scene build writes.
#include "platform/render/gl/RendererPasses.hpp"

#include <functional>

namespace sb::gl {

namespace {

// A picture made the way the texture cache makes the game's mipmapped pictures (see TextureFor), w x h, of
// the given wrapping; its pixels are left unset, as nothing of it is ever seen.
GLuint LikeAPicture(int w, int h, GLint wrap) {
  int levels = 1;
  for (int e = std::max(w, h); e > 1; e /= 2) ++levels;
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, w, h);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

// A page of the glyph atlas as AtlasPage makes it: one channel, linear, one level.
GLuint LikeAnAtlasPage() {
  return passes::MakeTexture2D(2, 2, GL_R8, GL_RED, GL_UNSIGNED_BYTE, nullptr, GL_LINEAR);
}

}  // namespace

namespace {

// An interface painter's Draw2D that draws nothing: it paints each picture the interface shows (see
// Texture::Painted) and lays out each text into the glyph atlas, as the frame's own drawing would.
class PaintAheadDraw2D final : public Draw2D {
 public:
  void Quad(const Rect&, Color, const Texture* texture, Rect, float, Vector2) override { Paint(texture); }
  void RoundedQuad(const Rect&, float, Color) override {}
  void RadialQuad(const Rect&, Color, const Texture* texture, float, FillOrigin, bool, float, Vector2) override {
    Paint(texture);
  }
  void Text(std::string_view utf8, const Rect& r, const TextStyle& style, float) override {
    if (text::Font* font = text::Font::Default(); font && !utf8.empty() && style.color.a > 0)
      (void)font->LayOut(utf8, r, style);
  }
  Vector2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) override {
    text::Font* font = text::Font::Default();
    return font ? font->Measure(utf8, style, maxWidth) : Vector2(0, 0);
  }
  void PushClip(const Rect&) override {}
  void PopClip() override {}

  static void Paint(const Texture* t) {
    if (t && t->hasPixels()) (void)t->pixels();
  }
};

}  // namespace

void GlRenderer::PaintAhead(World& world) {
#ifdef SB_HAS_UI
  Ui::SyncLayout();
#endif
  for (const auto& sp : world.objects()) {
    GameObject* o = sp.get();
    if (!o || o->IsDestroyed() || !o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      if (c->IsDestroyed() || !c->enabled()) continue;
      if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) {
        if (const Material* mat = mr->sharedMaterial.get())
          for (const char* name : {"_MainTex", "_BumpMap", "_DetailAlbedoMap", "_EmissionMap"})
            PaintAheadDraw2D::Paint(mat->GetTexture(name).get());
      } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get())) {
        if (sr->sprite) PaintAheadDraw2D::Paint(sr->sprite->texture().get());
      }
    }
  }
  PaintAheadDraw2D d;
  for (const auto* painter : {&PixelSpacePainter(), &InterfacePainter()}) {
    if (!*painter) continue;
    try {
      (*painter)(d);
    } catch (const std::exception&) {
      // The frame's own painting reports it.
    }
  }
}

bool GlRenderer::warmUpLeft() const { return warmedKinds_ >= 0; }

bool GlRenderer::WarmUp(int W, int H, const std::atomic<bool>& stop) {
  if (warmedKinds_ < 0) return false;
  Impl& m = *impl_;
  FrameStats stats;
  passes::Frame f{*this, m, stats, W, H, false, true, Matrix4(1), {}};
  Impl::Item item;
  item.mesh = &m.warmTriangle;
  item.model = Matrix4(1);
  std::vector<const Impl::Item*> one{&item};

  // The state a frame starts its cameras with (see Render), and a lit pass with the shadow map bound.
  auto frameState = [&] {
    passes::StartFrameState(0, W, H);
    ++m.passSerial;
    m.pass = Impl::Pass{};
    glActiveTexture(GL_TEXTURE5);
    glBindTexture(GL_TEXTURE_2D, m.noShaftsTex);
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    glActiveTexture(GL_TEXTURE0);
  };
  // A lit mesh of the given material flags, with a picture of w x h (none when w is 0).
  auto lit = [&](int flags, int w, int h, GLint wrap) {
    frameState();
    passes::MatState s;
    s.flags = flags;
    const bool sprite = flags & kUnlit;
    if (sprite) {  // as the transparent pass draws a sprite: blended, no depth written, both sides
      s.src = 5;   // source alpha
      s.dst = 10;  // one minus source alpha
      s.zwrite = false;
      glDisable(GL_CULL_FACE);
    }
    const GLuint picture = w ? LikeAPicture(w, h, wrap) : 0;
    f.ApplyState(s, m.warmMaterial, !sprite, 0, nullptr, picture);
    f.DrawInstances(MeshFor(m.warmTriangle), one, 0, 1);
    if (picture) glDeleteTextures(1, &picture);
  };
  auto interface = [&](std::vector<GLuint> textures, bool made) {
    glViewport(0, 0, W, H);
    draw2d_->Prime(W, H, textures);
    if (made) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
  };

  // What the players' scene and a level both draw with first, then what each of them draws with alone.
  const std::function<void()> kinds[] = {
      // The sun's shadow map.
      [&] {
        frameState();
        f.DrawShadowMap(one);
      },
      // The space backdrop (this one draws: its picture is cleared at the end).
      [&] {
        frameState();
        f.DrawBackdrop(0, 0, W, H, 0);
      },
      // The interface: plain shapes and square pictures (the white picture is one of those), text, and
      // pictures with neither side a power of two (panels, cards).
      [&] { interface({white_}, false); },
      [&] { interface({LikeAnAtlasPage()}, true); },
      [&] { interface({LikeAPicture(3, 3, GL_CLAMP_TO_EDGE)}, true); },
      // The players' scene: planets and pickers without a picture, in a frame with shadows; wide pictures.
      [&] { lit(0, 0, 0, 0); },
      [&] { interface({LikeAPicture(4, 3, GL_CLAMP_TO_EDGE)}, true); },
      // A level's tiles, plate and blocks with their (repeated) pictures, the sprites in its scene, and lit
      // meshes with clamped pictures (the planets).
      [&] { lit(kMainTex, 4, 4, GL_REPEAT); },
      [&] { lit(kMainTex | kUnlit, 4, 4, GL_CLAMP_TO_EDGE); },
      [&] { lit(kMainTex, 4, 4, GL_CLAMP_TO_EDGE); },
      // Tall pictures.
      [&] { interface({LikeAPicture(3, 4, GL_CLAMP_TO_EDGE)}, true); },
  };
  constexpr int kKinds = static_cast<int>(std::size(kinds));
  while (warmedKinds_ < kKinds && !stop.load(std::memory_order_relaxed)) kinds[warmedKinds_++]();

  // Leave the window's picture and the state as a fresh frame expects them.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, W, H);
  glDepthMask(GL_TRUE);
  glClearColor(0.05f, 0.08f, 0.25f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
  glFlush();
  if (warmedKinds_ >= kKinds) warmedKinds_ = -1;
  return warmedKinds_ >= 0;
}

}  // namespace sb::gl
