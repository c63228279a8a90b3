// Materials: a shader kind and named properties, as the game's code sets them by name.
//
//   "_Color" (main colour), "_MainTex" (albedo picture), "_BumpMap" (normal map), "_DetailAlbedoMap",
//   "_EmissionColor", "_EmissionMap", "_Mode", "_SrcBlend", "_DstBlend", "_ZWrite", "_Cutoff", "_Glossiness".
//   Keywords "_ALPHATEST_ON" (discard below "_Cutoff"), "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON" (colour times
//   alpha in the shader). Blending always uses "_SrcBlend" / "_DstBlend" (BlendMode values) and depth writes
//   "_ZWrite", so an opaque material keeps One / Zero / 1.
//
// Render queue: below 2500 drawn opaque (front to back, batched); from 2500 transparent (back to front).
// A material is a plain value: copying one makes an independent material.
#pragma once

#include "platform/Math.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sb {

class Texture;

// Blend factors by the numbers the game's materials use.
enum class BlendMode {
  Zero = 0, One = 1, DstColor = 2, SrcColor = 3, OneMinusDstColor = 4, SrcAlpha = 5, OneMinusSrcColor = 6,
  DstAlpha = 7, OneMinusDstAlpha = 8, SrcAlphaSaturate = 9, OneMinusSrcAlpha = 10
};

// What a material is drawn with.
enum class ShaderKind {
  Standard,  // lit: colour, albedo, normal map, detail, emission, shadows, point lights
  Tile,      // lit grid cells: like Standard with a soft rim, tuned for the rounded tile
  Unlit,     // colour times picture, no light (beams, markers)
  Sprite,    // sprite renderers and lines: unlit, vertex colour, alpha blended
  Text       // 3D text labels
};

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Standard, Color color = Color::white());
  static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Standard, Color color = Color::white());
  // An independent copy (the same as copying the value).
  static std::shared_ptr<Material> Copy(const Material& m) { return std::make_shared<Material>(m); }

  std::string name;
  ShaderKind shader = ShaderKind::Standard;

  // Main colour ("_Color") and picture ("_MainTex").
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  // Named properties. A property never set reads as the shader's default: "_Color" white, "_EmissionColor"
  // black, "_SrcBlend" 1, "_DstBlend" 0, "_ZWrite" 1, "_Cutoff" 0.5, other numbers 0, textures null.
  void SetColor(std::string_view name, Color c);
  Color GetColor(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t);  // null clears it
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);
  Vector2 GetTextureScale(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  bool HasProperty(std::string_view name) const;

  void EnableKeyword(std::string_view k);
  void DisableKeyword(std::string_view k);
  bool IsKeywordEnabled(std::string_view k) const;
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }

  // -1: the shader's own (Geometry; Transparent for Sprite and Text).
  int renderQueue() const;
  void SetRenderQueue(int q) { renderQueue_ = q; }
  bool transparent() const { return renderQueue() >= 2500; }

  // Changes with every property change: the renderer uses it to notice edits.
  uint32_t version() const { return version_; }

 private:
  struct ColorProp { std::string name; Color value; };
  struct FloatProp { std::string name; float value; };
  struct TextureProp { std::string name; std::shared_ptr<Texture> value; Vector2 scale{1, 1}; };
  std::vector<ColorProp> colors_;
  std::vector<FloatProp> floats_;
  std::vector<TextureProp> textures_;
  std::vector<std::string> keywords_;
  int renderQueue_ = -1;
  uint32_t version_ = 1;
};

}  // namespace sb
