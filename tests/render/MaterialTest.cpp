// Materials as the game's code uses them by name, and the shared-material rule of templates.
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"

#include <gtest/gtest.h>

namespace sb {
namespace {

// Checks how a Material stores values under string names and how a MeshRenderer shares or owns
// one. The first tests work on bare Material values: defaults, render-state round trips, the
// version counter and copying. The SharedMaterialTest cases build a template whose renderer points
// at the fixture's blockMat, instantiate it and look at which renderers see a colour change. A
// write through sharedMaterial shows in the blocks holding that pointer, while material() first
// gives the renderer a copy of its own.
TEST(MaterialTest, NeverSetPropertiesReadAsTheOpaqueDefaults) {
  Material m;
  EXPECT_EQ(m.color(), Color::white());
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::black());
  EXPECT_EQ(m.GetInt("_SrcBlend"), 1);
  EXPECT_EQ(m.GetInt("_DstBlend"), 0);
  EXPECT_EQ(m.GetInt("_ZWrite"), 1);
  EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.5f);
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(m.renderQueue(), RenderQueue::Geometry);
  EXPECT_FALSE(m.transparent());
  EXPECT_EQ(Material(ShaderKind::Sprite).renderQueue(), RenderQueue::Transparent);
}

TEST(MaterialTest, GridsTransparentModeReadsBackAsSet) {
  // The grid material's switch to its transparent, premultiplied mode.
  Material m;
  m.EnableKeyword("_ALPHATEST_ON");
  m.SetFloat("_Mode", 3);
  m.SetInt("_SrcBlend", 5);
  m.SetInt("_DstBlend", 10);
  m.SetInt("_ZWrite", 0);
  // Removes a keyword that was really enabled above, so the count of one below also shows that it
  // left the list.
  m.DisableKeyword("_ALPHATEST_ON");
  m.DisableKeyword("_ALPHABLEND_ON");  // never enabled: harmless
  m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
  m.EnableKeyword("_ALPHAPREMULTIPLY_ON");  // twice: still one
  m.SetRenderQueue(3000);
  // Written with SetFloat and read with GetInt, so both accessors have to reach the same stored
  // value.
  EXPECT_EQ(m.GetInt("_Mode"), 3);
  EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
  EXPECT_EQ(m.GetInt("_ZWrite"), 0);
  EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
  EXPECT_EQ(m.shaderKeywords().size(), 1u);
  EXPECT_TRUE(m.transparent());
}

TEST(MaterialTest, EveryChangeIsNoticedAndCopiesAreIndependent) {
  Material a;
  uint32_t v = a.version();
  a.SetColor("_EmissionColor", {0, 0.5f, 1, 1});
  EXPECT_NE(a.version(), v);
  // Taken again so that the texture change is measured on its own and not hidden by the colour
  // change before it.
  v = a.version();
  a.SetTexture("_BumpMap", Texture::Solid(2, 2, Color::white()));
  EXPECT_NE(a.version(), v);
  Material b = a;
  b.SetColor(Color::red());
  // A null texture clears the slot in b only; a keeps its texture because copying a Material also
  // copies its set of properties.
  b.SetTexture("_BumpMap", nullptr);
  EXPECT_EQ(a.color(), Color::white());
  EXPECT_NE(a.GetTexture("_BumpMap"), nullptr);
  EXPECT_EQ(b.GetTexture("_BumpMap"), nullptr);
}

class SharedMaterialTest : public ::testing::Test {
 protected:
  Harness h;
  std::shared_ptr<Material> blockMat = Material::Create(ShaderKind::Standard, {0.2f, 0.4f, 1});
  // Hands the renderer blockMat itself, not a copy, so tests can compare a block's sharedMaterial
  // with blockMat by pointer.
  GameObject* MakeTemplate() {
    auto* t = GameObject::Create("Block");
    auto* r = t->AddComponent<MeshRenderer>();
    r->mesh = Meshes::BevelledCube();
    r->sharedMaterial = blockMat;
    return t;
  }
};

TEST_F(SharedMaterialTest, ChangingTheSharedMaterialChangesEveryBlockOfTheTemplate) {
  auto* tpl = MakeTemplate();
  auto* a = Instantiate(tpl)->GetComponent<MeshRenderer>();
  auto* b = Instantiate(tpl)->GetComponent<MeshRenderer>();
  // Written after both blocks exist, so they can turn yellow only if Instantiate passed on the
  // pointer instead of copying the material.
  tpl->GetComponent<MeshRenderer>()->sharedMaterial->SetColor(Color::yellow());
  EXPECT_EQ(a->sharedMaterial->color(), Color::yellow());
  EXPECT_EQ(b->sharedMaterial->color(), Color::yellow());
  EXPECT_EQ(Meshes::BevelledCube(), a->mesh);
}

TEST_F(SharedMaterialTest, OwnMaterialIsCopiedOnFirstUseAndTouchesOnlyThatBlock) {
  auto* tpl = MakeTemplate();
  auto* a = Instantiate(tpl)->GetComponent<MeshRenderer>();
  auto* b = Instantiate(tpl)->GetComponent<MeshRenderer>();
  // A plain pointer to the renderer's copy; it is not used again once SetMaterial below replaces
  // that material.
  Material* own = a->material();
  EXPECT_EQ(a->material(), own) << "the second call keeps the same copy";
  EXPECT_TRUE(a->hasOwnMaterial());
  own->SetColor("_EmissionColor", {0, 0.5f, 1, 1});
  EXPECT_EQ(blockMat->GetColor("_EmissionColor"), Color::black());
  EXPECT_EQ(b->sharedMaterial, blockMat);
  // Giving the block the standard material back makes it shared again; a later material() copies anew.
  a->SetMaterial(blockMat);
  EXPECT_FALSE(a->hasOwnMaterial());
  EXPECT_NE(a->material(), blockMat.get());
  EXPECT_EQ(blockMat->GetColor("_EmissionColor"), Color::black());
}

TEST_F(SharedMaterialTest, CopyOfABlockWithItsOwnMaterialDoesNotWriteIntoTheOriginalsCopy) {
  auto* tpl = MakeTemplate();
  auto* original = tpl->GetComponent<MeshRenderer>();
  original->material()->SetColor(Color::red());
  auto* copy = Instantiate(tpl)->GetComponent<MeshRenderer>();
  EXPECT_EQ(copy->sharedMaterial->color(), Color::red()) << "the copy starts looking like the original";
  // Ownership does not travel with Instantiate, even though the red came from an own copy. The
  // material() call below therefore has to copy before green is written, which keeps the original
  // red.
  EXPECT_FALSE(copy->hasOwnMaterial());
  copy->material()->SetColor(Color::green());
  EXPECT_EQ(original->sharedMaterial->color(), Color::red());
}

TEST_F(SharedMaterialTest, RendererWithoutMaterialHasNoOwnCopyToGive) {
  auto* o = GameObject::Create("Empty");
  auto* r = o->AddComponent<MeshRenderer>();
  // With nothing to copy, material() returns null and does not make a default, so callers must
  // check for it.
  EXPECT_EQ(r->material(), nullptr);
}

}  // namespace
}  // namespace sb
