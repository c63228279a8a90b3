#include "presentation/EffectsLook.hpp"

#include "art/SceneArt.hpp"
#include "presentation/Effects.hpp"

namespace effectslook {

namespace {

// A placed block's beam: a soft sky-blue column of light. A removed block's: a gentle lilac one.
constexpr sb::Color kBeamGood{0.45f, 0.8f, 1.0f, 0.5f};
constexpr sb::Color kBeamBad{0.85f, 0.65f, 1.0f, 0.45f};
// The hint markers: a warm sunny glow, around a block and inside a cell.
constexpr sb::Color kHintBlock{1.0f, 0.85f, 0.2f, 0.7f};
constexpr sb::Color kHintCell{1.0f, 0.74f, 0.15f, 0.85f};
// A wrong block's picture: a soft warm red, glowing a little, never dark.
constexpr sb::Color kWrongBlock{0.98f, 0.36f, 0.36f, 1};
constexpr sb::Color kWrongGlow{0.35f, 0.05f, 0.05f, 1};
constexpr float kFlashRange = 2.2f;  // world units: a flash lights its cell and a little round it
constexpr float kCellMarkerHeight = 0.3f;  // of the tile mesh's 0.1: a thin glowing slab
constexpr float kAboveTile = 0.004f;

// Light added on top of what is behind it (additive), or a see-through colour laid over it.
std::shared_ptr<sb::Material> Glow(const char* name, sb::Color c, bool additive = true) {
  auto m = sb::Material::Create(sb::ShaderKind::Unlit, c);
  m->name = name;
  m->SetInt("_SrcBlend", static_cast<int>(sb::BlendMode::SrcAlpha));
  m->SetInt("_DstBlend", static_cast<int>(additive ? sb::BlendMode::One : sb::BlendMode::OneMinusSrcAlpha));
  m->SetInt("_ZWrite", 0);
  m->EnableKeyword("_ALPHABLEND_ON");
  m->SetRenderQueue(sb::RenderQueue::Transparent);
  return m;
}

sb::MeshRenderer* AddGlowMesh(sb::GameObject* o, std::shared_ptr<sb::Mesh> mesh, std::shared_ptr<sb::Material> m) {
  auto* r = o->AddComponent<sb::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = std::move(m);
  r->shadowCastingMode = sb::ShadowCastingMode::Off;
  r->receiveShadows = false;
  return r;
}

// A column whose foot stands at its object's place, so it rises from the block into the sky.
sb::GameObject* Beam(sb::GameObject* holder, const char* name, sb::Color c) {
  sb::GameObject* beam = sb::GameObject::Create(name, &holder->transform());
  sb::GameObject* column = sb::GameObject::Create("Column", &beam->transform());
  column->transform().SetLocalPosition({0, 0.5f, 0});
  AddGlowMesh(column, sb::Meshes::Cube(), Glow(name, c));
  return beam;
}

}  // namespace

void GiveTemplates(Effects* fx, sb::GameObject* holder, sb::GameObject* cellTemplate) {
  if (!fx || !holder) return;
  fx->cubeTransferGood = Beam(holder, "BeamGood", kBeamGood);
  fx->cubeTransferBad = Beam(holder, "BeamBad", kBeamBad);

  sb::GameObject* light = sb::GameObject::Create("HiLight", &holder->transform());
  auto* l = light->AddComponent<sb::Light>();
  l->type = sb::LightType::Point;
  l->range = kFlashRange;
  l->intensity = 2;
  fx->hiLight = light;

  sb::GameObject* hint = sb::GameObject::Create("BlockHintTemplate", &holder->transform());
  // Laid over the block (added to a pale block it would wash out to white), so the block reads as golden.
  AddGlowMesh(hint, sb::Meshes::BevelledCube(), Glow("BlockHint", kHintBlock, false));
  fx->blockHint = hint;

  sb::GameObject* ghost = sb::GameObject::Create("WrongBlockTemplate", &holder->transform());
  {
    auto m = sb::Material::Create(sb::ShaderKind::Standard, kWrongBlock);
    m->name = "WrongBlock";
    m->SetColor("_EmissionColor", kWrongGlow);
    m->SetFloat("_Glossiness", 0.5f);
    auto* r = ghost->AddComponent<sb::MeshRenderer>();
    r->mesh = art::BlockMesh();
    r->sharedMaterial = m;
  }
  fx->wrongGhost = ghost;

  if (cellTemplate) {
    // Inside the cell, which is laid out at a fraction of its own size: the slab is as wide as the tile mesh.
    sb::GameObject* inner = sb::GameObject::Create("InnerHint", &cellTemplate->transform());
    inner->transform().SetLocalPosition({0, art::kCellHeight + kAboveTile, 0});
    inner->transform().SetLocalScale({0, 0, 0});
    sb::GameObject* slab = sb::GameObject::Create("InnerSlab", &inner->transform());
    slab->transform().SetLocalScale({art::kCellMeshSide, kCellMarkerHeight, art::kCellMeshSide});
    // Laid over the pale tile (not added to it, which would wash out to white), so it reads as gold.
    AddGlowMesh(slab, sb::Meshes::Tile(), Glow("CellHint", kHintCell, false));
    inner->SetActive(false);
  }
}

}  // namespace effectslook
