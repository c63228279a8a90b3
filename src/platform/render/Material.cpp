/*
 * Stores a material's colours, textures, numbers and keywords as small lists searched by name.
 * Setters overwrite an entry or append a new one, so a name occurs once per list, and they raise
 * version_ so that a change can be noticed. Getters don't add entries: an unset name yields a
 * built-in default.
 */
#include "platform/render/Material.hpp"

#include "platform/render/Texture.hpp"

#include <algorithm>

namespace sb {

namespace {
// A template so that const getters receive a const iterator and setters a writable one, for lists
// of different value types.
template <class V>
auto FindProp(V& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
}
}  // namespace

Material::Material(ShaderKind s, Color c) : shader(s) { SetColor("_Color", c); }

std::shared_ptr<Material> Material::Create(ShaderKind s, Color c) { return std::make_shared<Material>(s, c); }

void Material::SetColor(std::string_view n, Color c) {
  auto it = FindProp(colors_, n);
  if (it == colors_.end())
    colors_.push_back({std::string(n), c});
  else
    it->value = c;
  ++version_;
}

Color Material::GetColor(std::string_view n) const {
  auto it = FindProp(colors_, n);
  if (it != colors_.end()) return it->value;
  // Emission defaults to black, so an unset material adds no glow, while other colours default to
  // white, which leaves a multiplied colour unchanged.
  if (n == "_EmissionColor") return Color::black();
  return Color::white();
}

void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> t) {
  auto it = FindProp(textures_, n);
  if (it == textures_.end())
    textures_.push_back({std::string(n), std::move(t)});
  else
    it->value = std::move(t);
  ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
  auto it = FindProp(textures_, n);
  return it != textures_.end() ? it->value : nullptr;
}

void Material::SetTextureScale(std::string_view n, Vector2 scale) {
  auto it = FindProp(textures_, n);
  // A scale may arrive before its texture: the entry then holds a null texture until SetTexture
  // fills it in.
  if (it == textures_.end())
    textures_.push_back({std::string(n), nullptr, scale});
  else
    it->scale = scale;
  ++version_;
}

Vector2 Material::GetTextureScale(std::string_view n) const {
  auto it = FindProp(textures_, n);
  return it != textures_.end() ? it->scale : Vector2(1, 1);
}

void Material::SetFloat(std::string_view n, float v) {
  auto it = FindProp(floats_, n);
  if (it == floats_.end())
    floats_.push_back({std::string(n), v});
  else
    it->value = v;
  ++version_;
}

float Material::GetFloat(std::string_view n) const {
  auto it = FindProp(floats_, n);
  if (it != floats_.end()) return it->value;
  if (n == "_SrcBlend" || n == "_ZWrite") return 1;
  if (n == "_Cutoff") return 0.5f;
  if (n == "_Glossiness") return 0.35f;
  return 0;
}

// Reports stored entries only, so "_Cutoff" is false until set although GetFloat returns 0.5 for
// it. A texture entry counts even when its pointer is null.
bool Material::HasProperty(std::string_view n) const {
  return FindProp(colors_, n) != colors_.end() || FindProp(floats_, n) != floats_.end() ||
         FindProp(textures_, n) != textures_.end();
}

void Material::EnableKeyword(std::string_view k) {
  // Enabling a keyword twice neither stores a duplicate nor raises the version, so DisableKeyword
  // needs to erase just one entry.
  if (!IsKeywordEnabled(k)) {
    keywords_.emplace_back(k);
    ++version_;
  }
}

void Material::DisableKeyword(std::string_view k) {
  auto it = std::find(keywords_.begin(), keywords_.end(), k);
  if (it != keywords_.end()) {
    keywords_.erase(it);
    ++version_;
  }
}

bool Material::IsKeywordEnabled(std::string_view k) const {
  return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

int Material::renderQueue() const {
  // A negative value means no explicit queue, and the choice then follows the current shader at
  // each call.
  if (renderQueue_ >= 0) return renderQueue_;
  return (shader == ShaderKind::Sprite || shader == ShaderKind::Text) ? RenderQueue::Transparent
                                                                       : RenderQueue::Geometry;
}

}  // namespace sb
