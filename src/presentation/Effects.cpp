/*
 * Plays the visual effects of the game as coroutines: pieces arriving, leaving or being refused,
 * flashes, hint markers, the edge glow, light shafts and fades. The public methods check their
 * input and start a routine, which moves a scale, colour, position or light along a curve and
 * waits for the end of the frame between steps. Step counts mostly come from Data::Frames. Objects
 * are held by reference and tested again inside the loops, because a block may be destroyed while
 * its effect still runs. A hint lasts as long as the highlighted flag on its PieceInfo stays set.
 */
#include "presentation/Effects.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/Data.hpp"
#include "core/PieceInfo.hpp"
#include "core/PiecesList.hpp"
#include "guidance/HintSystem.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/PlayerInfo.hpp"

namespace {

constexpr float kPi = sb::Mathf::PI;
constexpr sb::Color kRed{0.8f, 0.1f, 0.1f, 1};
constexpr sb::Color kNoGlow{0.01f, 0.01f, 0.01f, 1};
constexpr sb::Color kFlashRight{0, 0.62f, 1, 1};
constexpr sb::Color kFlashWrong{1, 0.1f, 0.1f, 1};
constexpr sb::Color kFlashCombo{0, 0.85f, 1, 1};
constexpr sb::Color kBurstGlow{0, 0.5f, 0.7f, 1};
constexpr float kWrongCellIntensity = 2;
constexpr float kDropHeight = 3;
constexpr float kDropScale = 0.3f;
constexpr float kLift = 0.5f;        // a placed block rises this much into its place
constexpr float kShaftsPeak = 5;     // the shafts' intensity at their fullest
constexpr float kShaftsStartFps = 55;
constexpr float kShaftsStopFps = 40;
constexpr int kShaftsAverageFrames = 4;  // the rate while they run is the mean of this many frames at least
constexpr const char* kFirstLevel = "level1.dat";
constexpr float kWrongGhostLift = 0.06f;   // the cell's top, where a block stands
constexpr float kWrongGhostShake = 0.12f;  // world units to each side

// A quarter sine wave from 0 at i = 0 to 1 at i = n, quick at first and slowing: step 10 of 20 is
// already at 0.71. n must not be 0.
float Ease(int i, int n) { return std::sin(static_cast<float>(i) * kPi / 2 / static_cast<float>(n)); }
// Half a sine wave: 0 at both ends and 1 in the middle, so whatever it drives returns to where it
// started. Step 5 of 20 gives 0.71, step 10 gives 1.
float Arch(int i, int n) { return std::sin(static_cast<float>(i) * kPi / static_cast<float>(n)); }

void SetUniformScale(sb::GameObject* o, float s) { o->transform().SetLocalScale({s, s, s}); }

// A cell is known by its name alone, so renaming the grid objects would change how they flash and
// which hint they get.
bool IsCell(const sb::GameObject* o) { return o && std::string_view(o->name).starts_with("grid"); }

// The renderer that draws an object (on it or on a child).
sb::Renderer* RendererOf(sb::GameObject* o) {
  if (!o) return nullptr;
  if (auto* r = o->GetComponent<sb::Renderer>()) return r;
  return o->GetComponentInChildren<sb::Renderer>();
}

// The object's own material instance for a glow or a tint (made the first time), or null.
sb::Material* OwnMaterialOf(sb::GameObject* o) {
  sb::Renderer* r = RendererOf(o);
  return r ? r->material() : nullptr;
}

// The building model's turn about the vertical axis, in [0, 360).
float ModelYaw() {
  sb::GameObject* model = Data::model.get();
  if (!model) return 0;
  float y = std::fmod(model->transform().eulerAngles().y, 360.0f);
  // fmod keeps the sign: a turn of -450 leaves -90, which becomes 270 here.
  return y < 0 ? y + 360 : y;
}

bool OnFirstLevel() {
  PlayerInfo* pI = Data::pI.get();
  return pI && pI->rank == 0 && pI->levelName == kFirstLevel;
}

// The first level's pointing hand, where the hint system has it.
template <class Hints>
void PointingHand(Hints* h, sb::GameObject* block) {
  // Decided at compile time: the call is built only if the hint type has a TutoHandPoint taking
  // these arguments, otherwise the function does nothing. It has to be a template for the missing
  // method to count as "no" and not as an error.
  if constexpr (requires { h->TutoHandPoint(block->transform().position(), block); }) {
    if (h && block) h->TutoHandPoint(block->transform().position(), block);
  } else {
    (void)h;
    (void)block;
  }
}

// An object that is gone or has no PieceInfo counts as not highlighted, so the hint loops that ask
// this come to an end.
bool Highlighted(const sb::GameObjectRef& o) {
  if (!o) return false;
  auto* info = o->GetComponent<PieceInfo>();
  return info && info->highlighted;
}

}  // namespace

void Effects::Start() {
  if (!pieceHolder) pieceHolder = Data::pieceHolder;
  // Without a given blockMat, the shared material of the third entry in Pieces is taken. If that
  // fails too, blockMat stays empty and ReturnMaterial leaves the blocks as they are.
  if (!blockMat && pieceHolder)
    if (auto* list = pieceHolder->GetComponent<PiecesList>())
      if (list->Pieces.size() > 2 && list->Pieces[2])
        if (sb::Renderer* r = RendererOf(list->Pieces[2].get())) blockMat = r->sharedMaterial;
  AdjustStartUpTransparency(0.5f);
}

// Makes a light at a world position, from the hiLight template or else as a point light of range
// 2. The caller sets its colour and must destroy it.
sb::GameObject* Effects::MakeLight(sb::Vector3 at, sb::Transform* parent) {
  sb::GameObject* o = nullptr;
  if (hiLight) {
    o = sb::Instantiate(hiLight.get());
  } else {
    o = sb::GameObject::Create("HiLight");
    auto* l = o->AddComponent<sb::Light>();
    l->type = sb::LightType::Point;
    l->range = 2;
  }
  o->SetActive(true);
  if (parent) o->transform().SetParent(parent, true);
  // Set in world space after the parenting, so the light lands on the given point whatever the
  // parent's own position is.
  o->transform().SetPosition(at);
  return o;
}

// ---- a piece arrives

void Effects::ShootingSpawner(sb::GameObject* block) {
  if (block) StartRoutine(Spawn(block));
}

// Two ways for a piece to arrive: plain, growing in place, or with a beam while it drops from
// above. Both end in ReturnMaterial, since the glow is written to the block's own material.
sb::Routine Effects::Spawn(sb::GameObjectRef block) {
  HighlightItem(block.get(), true, false);
  if (!enableLaser) {
    // Plain: it rises and grows in, still glowing blue; afterwards it takes the shared material again.
    StartRoutine(AppearBlock(block));
    // Awaited, not just started, so the shared material comes back only after the glow has run
    // out.
    co_await Emission(false, block, 90);
    co_await ReturnMaterial(block);
    co_return;
  }
  StartRoutine(Emission(false, block, 90));
  const int n = Data::Frames(20);
  // The lift has to come before DroppedBlockAnimation starts, because that routine takes the
  // position it finds as its landing height.
  block->transform().Translate({0, kLift, 0}, sb::Transform::Space::World);
  sb::GameObjectRef beam;
  if (cubeTransferGood) {
    beam = sb::Instantiate(cubeTransferGood.get());
    beam->SetActive(true);
    beam->transform().SetPosition(block->transform().position());
    beam->transform().SetLocalScale({1, 0.1f, 1});
  }
  StartRoutine(DroppedBlockAnimation(block, n));
  for (int i = 1; i <= n; ++i) {
    // The beam widens and narrows while it keeps growing: at step 10 of 20 it is 0.9 wide and
    // about 21 tall, and at the last step it is 30 tall with no width left.
    if (beam) beam->transform().SetLocalScale({0.9f * Arch(i, n), 30 * Ease(i, n), 0.9f * Arch(i, n)});
    co_await sb::WaitForEndOfFrame{};
  }
  if (beam) sb::Destroy(beam.get());
  // The glow is not awaited on this path; the beam's steps, this second and the half second in
  // ReturnMaterial are the time it has before the material is replaced.
  co_await sb::WaitForSeconds{1};
  co_await ReturnMaterial(block);
}

// The lift is made in one step while the block is about to be tiny; only the growth to blockSize
// is spread over the frames.
sb::Routine Effects::AppearBlock(sb::GameObjectRef block) {
  if (!block) co_return;
  block->transform().Translate({0, kLift, 0}, sb::Transform::Space::World);
  const int n = Data::Frames(20);
  for (int i = 1; i <= n; ++i) {
    if (!block) co_return;
    SetUniformScale(block.get(), blockSize * Ease(i, n));
    co_await sb::WaitForEndOfFrame{};
  }
}

// Drops the block from kDropHeight above its place at a small scale, then grows it to blockSize
// over n steps. The fall has its own, shorter count.
sb::Routine Effects::DroppedBlockAnimation(sb::GameObjectRef block, int n) {
  if (!block) co_return;
  const sb::Vector3 p = block->transform().position();
  block->transform().SetPosition(p + sb::Vector3{0, kDropHeight, 0});
  SetUniformScale(block.get(), kDropScale);
  const int r = Data::Frames(10);
  for (int i = 1; i <= r; ++i) {
    if (!block) co_return;
    // The arches add up to about 2r / pi, so the whole fall is about 30 / pi², close to
    // kDropHeight: with r = 10 it comes to 3.01.
    block->transform().Translate({0, -15 * Arch(i, r) / (kPi * static_cast<float>(r)), 0},
                                 sb::Transform::Space::World);
    co_await sb::WaitForEndOfFrame{};
  }
  if (!block) co_return;
  const sb::Vector3 now = block->transform().position();
  // Removes the small error of the summed fall by restoring the exact height. x and z are kept as
  // they are now, so a sideways move made during the fall is not undone.
  block->transform().SetPosition({now.x, p.y, now.z});
  for (int i = 1; i <= n; ++i) {
    if (!block) co_return;
    SetUniformScale(block.get(), kDropScale + Ease(i, n) * (blockSize - kDropScale));
    co_await sb::WaitForEndOfFrame{};
  }
}

// Swells the block's emission from dark to the base colour and back: red for destroy, otherwise
// twice emissionColor. It works on the block's own material, so blocks sharing the original do not
// glow with it.
sb::Routine Effects::Emission(bool destroy, sb::GameObjectRef block, int frames) {
  if (!block) co_return;
  const sb::Color base = destroy ? kRed : sb::Color{2 * emissionColor.r, 2 * emissionColor.g, 2 * emissionColor.b, 1};
  // At least one step, because Arch divides by n.
  const int n = std::max(Data::Frames(static_cast<float>(frames)), 1);
  for (int i = 0; i <= n; ++i) {
    if (!block) co_return;
    const float a = Arch(i, n);
    if (sb::Material* m = OwnMaterialOf(block.get())) m->SetColor("_EmissionColor", {a * base.r, a * base.g, a * base.b, 1});
    co_await sb::WaitForEndOfFrame{};
  }
  if (!block) co_return;
  if (sb::Material* m = OwnMaterialOf(block.get())) m->SetColor("_EmissionColor", kNoGlow);
}

// Puts the shared material back on the block half a second after the call, if returnMat is set and
// a blockMat is known. The wait is part of the routine, so a caller that awaits it is held up as
// well.
sb::Routine Effects::ReturnMaterial(sb::GameObjectRef block) {
  if (!returnMat || !blockMat) co_return;
  co_await sb::WaitForSeconds{0.5f};
  if (!block) co_return;
  if (sb::Renderer* r = RendererOf(block.get())) r->SetMaterial(blockMat);
}

// ---- a piece is taken away

void Effects::ShootingEraser(sb::GameObject* block) {
  if (!block) return;
  if (!enableLaser) {
    StartRoutine(DisappearBlock(block));
    return;
  }
  // With a laserDelay above zero, ExplodeBlock leaves the block standing for that many frames, and
  // the flash and beam started below can still take their position from it.
  StartRoutine(ExplodeBlock(block));
  HighlightItem(block, true, false);
  StartRoutine(EraseBeam(block));
}

sb::Routine Effects::EraseBeam(sb::GameObjectRef block) {
  if (!block || !cubeTransferBad) co_return;
  sb::GameObjectRef beam = sb::Instantiate(cubeTransferBad.get());
  beam->SetActive(true);
  beam->transform().SetPosition(block->transform().position());
  beam->transform().SetLocalScale({1, 0.1f, 1});
  const int n = Data::Frames(20);
  for (int i = 1; i <= n; ++i) {
    if (!beam) co_return;
    // The same shape as the arrival beam but slimmer and shorter: 0.7 wide and about 10.6 tall at
    // step 10 of 20.
    beam->transform().SetLocalScale({0.7f * Arch(i, n), 15 * Ease(i, n), 0.7f * Arch(i, n)});
    co_await sb::WaitForEndOfFrame{};
  }
  if (beam) sb::Destroy(beam.get());
}

sb::Routine Effects::DisappearBlock(sb::GameObjectRef block) {
  HighlightItem(block.get(), true, false);
  if (auto* s = Data::sounds.get()) s->Success();
  const int n = Data::Frames(20);
  for (int i = 1; i <= n; ++i) {
    if (!block) co_return;
    // This equals 1 - Ease(i, n): the block shrinks quickly first and slowly at the end, with 0.29
    // of its size left halfway.
    SetUniformScale(block.get(), blockSize * (1 + std::sin(-static_cast<float>(i) * kPi / 2 / static_cast<float>(n))));
    co_await sb::WaitForEndOfFrame{};
  }
  if (block) sb::Destroy(block.get());
}

// Swaps the block for eight small cubes that fly apart and shrink. Mesh, material, position and
// turn are all read before the block is destroyed.
sb::Routine Effects::ExplodeBlock(sb::GameObjectRef block) {
  if (enableLaser)
    for (int i = 0; i < laserDelay; ++i) co_await sb::WaitForEndOfFrame{};
  if (!block) co_return;
  // The cubes' material: the block's own, plain and softly glowing.
  sb::MeshRenderer* from = block->GetComponent<sb::MeshRenderer>();
  if (!from) from = block->GetComponentInChildren<sb::MeshRenderer>();
  std::shared_ptr<sb::Material> mat;
  if (from && from->sharedMaterial) {
    // One copy serves all eight cubes; changing the shared material itself would alter the other
    // blocks that use it.
    mat = sb::Material::Copy(*from->sharedMaterial);
    mat->SetTexture("_BumpMap", nullptr);
    mat->SetTexture("_DetailAlbedoMap", nullptr);
    mat->SetTexture("_EmissionMap", nullptr);
    mat->SetColor("_EmissionColor", kBurstGlow);
  }
  // Eight small cubes, one in each corner of the block, turned like the model. They are plain pictures: no
  // piece, no collider, no click, no tag, no children, and not among the player's blocks.
  const sb::Vector3 centre = block->transform().position();
  const sb::Quaternion turn = Data::model ? Data::model->transform().rotation() : sb::Quaternion{1, 0, 0, 0};
  // Half the block's size, so two cubes fit along each side. With ObjectSize 1 they are 0.5 wide
  // and centred 0.25 from the middle, which fills an unturned block exactly.
  const float size = 0.5f * Data::ObjectSize;
  std::vector<sb::GameObjectRef> cubes;
  std::vector<sb::Vector3> directions;
  for (int dx : {-1, 1})
    for (int dy : {-1, 1})
      for (int dz : {-1, 1}) {
        const sb::Vector3 d{0.25f * static_cast<float>(dx), 0.25f * static_cast<float>(dy), 0.25f * static_cast<float>(dz)};
        sb::GameObject* c = sb::GameObject::Create("BurstCube");
        c->transform().SetPosition(centre + d);
        c->transform().SetRotation(turn);
        c->transform().SetLocalScale({size, size, size});
        if (from) {
          auto* r = c->AddComponent<sb::MeshRenderer>();
          r->mesh = from->mesh;
          r->sharedMaterial = mat;
          r->shadowCastingMode = sb::ShadowCastingMode::Off;
        }
        cubes.push_back(c);
        directions.push_back(d);
      }
  // From here on the routine uses only the cubes, so the block can go before the burst moves.
  sb::Destroy(block.get());
  if (auto* s = Data::sounds.get()) s->Success();
  co_await sb::WaitForSeconds{0.05f};
  const int n = Data::Frames(20);
  // The scale lost over all steps is 0.5, which brings a cube of size 0.5 to nothing at the last
  // step: with n = 20 it is 0.025 a step.
  const float shrink = 0.5f / static_cast<float>(n);
  for (int i = 1; i <= n; ++i) {
    for (size_t k = 0; k < cubes.size(); ++k) {
      sb::GameObject* c = cubes[k].get();
      if (!c) continue;
      // Each step moves a cube 0.05 along each axis, away from the centre; 20 steps carry it one
      // unit each way.
      c->transform().Translate(0.2f * directions[k], sb::Transform::Space::World);
      const sb::Vector3 s = c->transform().localScale();
      // Cubes that started smaller than 0.5 would go below zero, so the scale stops at 0.
      c->transform().SetLocalScale({std::max(0.0f, s.x - shrink), std::max(0.0f, s.y - shrink), std::max(0.0f, s.z - shrink)});
    }
    co_await sb::WaitForEndOfFrame{};
  }
  for (auto& c : cubes)
    if (c) sb::Destroy(c.get());
}

// ---- a wrong removal, or a block taken away in the editor

void Effects::BlockShrinker(bool destroy, sb::GameObject* block) {
  if (!block) return;
  if (destroy) {
    // The collider goes at once, while the block itself stays visible until Shrink destroys it.
    if (auto* c = block->GetComponent<sb::BoxCollider>()) sb::Destroy(c);
    if (auto* s = Data::sounds.get()) s->Success();
  } else {
    HighlightItem(block, false, false);
    // Switched off and not destroyed, because Shrink switches it on again when the block has
    // recovered.
    if (auto* c = block->GetComponent<sb::BoxCollider>()) c->SetEnabled(false);
    if (auto* s = Data::sounds.get()) s->Failure(false);
  }
  StartRoutine(Shrink(destroy, block));
}

// With destroy the block glows green, shrinks and is destroyed. Without it the block reddens while
// it dips in size, fades back to its colour and becomes usable again.
sb::Routine Effects::Shrink(bool destroy, sb::GameObjectRef block) {
  if (!block) co_return;
  sb::Material* m = OwnMaterialOf(block.get());
  // The colour is read before any tint, as it is the one every tint is mixed from and the one
  // restored at the end.
  const sb::Color c = m ? m->color() : sb::Color::white();
  // Mixes from the original colour (t = 0) to kRed (t = 1): a red part of 0.2 becomes 0.5 at t =
  // 0.5. Alpha is forced to 1.
  auto tint = [&](float t) {
    if (sb::Material* own = OwnMaterialOf(block.get()))
      own->SetColor({c.r + (kRed.r - c.r) * t, c.g + (kRed.g - c.g) * t, c.b + (kRed.b - c.b) * t, 1});
  };
  const int n = std::max(Data::Frames(16), 1);
  for (int i = 0; i < n; ++i) {
    if (!block) co_return;
    const float t = static_cast<float>(i) / static_cast<float>(n);
    if (destroy) {
      if (sb::Material* own = OwnMaterialOf(block.get())) own->SetColor("_EmissionColor", {0.01f * t, 1 * t, 0.01f * t, 1});
      // The last step does not reach zero: with n = 16 a sixteenth of the size is left when the
      // block is destroyed after the loop.
      SetUniformScale(block.get(), blockSize * (1 - t));
    } else {
      tint(t);
      // Half a sine wave divided by 5: the block dips to 0.8 of its size in the middle and comes
      // back.
      SetUniformScale(block.get(), blockSize * (1 + std::sin(-static_cast<float>(i) * kPi / static_cast<float>(n)) / 5));
    }
    co_await sb::WaitForEndOfFrame{};
  }
  if (!block) co_return;
  if (destroy) {
    sb::Destroy(block.get());
    co_return;
  }
  // The loop stops one step before the dip has closed, so the exact size is set here.
  SetUniformScale(block.get(), blockSize);
  tint(0);
  // Runs the tint backwards from full red to 1/n; the remaining trace goes when the original
  // colour is set below.
  for (int i = n; i >= 1; --i) {
    if (!block) co_return;
    tint(static_cast<float>(i) / static_cast<float>(n));
    co_await sb::WaitForEndOfFrame{};
  }
  if (!block) co_return;
  if (auto* col = block->GetComponent<sb::BoxCollider>()) col->SetEnabled(true);
  if (sb::Material* own = OwnMaterialOf(block.get())) {
    own->SetColor("_EmissionColor", kNoGlow);
    // Also brings back the original alpha, which the tints had set to 1.
    own->SetColor(c);
  }
  co_await ReturnMaterial(block);
}

// ---- lights

void Effects::IncorrectGridClick(sb::GameObject* grid) {
  if (grid) StartRoutine(IncorrectFlash(grid));
}

// Marks a refused cell with a red light whose range swells and closes while its intensity stays
// fixed. The light has no parent and is destroyed here.
sb::Routine Effects::IncorrectFlash(sb::GameObjectRef grid) {
  if (!grid) co_return;
  // Started before the light is made, so the picture of the block appears even if the light object
  // carries no Light.
  StartRoutine(WrongGhost(grid));
  sb::GameObjectRef o = MakeLight(grid->transform().position(), nullptr);
  auto* light = o->GetComponent<sb::Light>();
  if (!light) co_return;
  light->color = kFlashWrong;
  light->intensity = kWrongCellIntensity;
  const float range = light->range;
  const int n = std::max(Data::Frames(20), 1);
  for (int i = 0; i <= n; ++i) {
    if (!o) co_return;
    if (auto* l = o->GetComponent<sb::Light>()) l->range = range * Arch(i, n);
    co_await sb::WaitForEndOfFrame{};
  }
  if (o) sb::Destroy(o.get());
}

// The wrong block itself is gone at once; so that a child sees which block was wrong without reading, a soft
// red picture of it stands where it was put, shakes its head twice and shrinks away. It is only a picture: no
// piece, no collider, no tag.
sb::Routine Effects::WrongGhost(sb::GameObjectRef grid) {
  if (!grid || !wrongGhost) co_return;
  sb::GameObjectRef ghost = sb::Instantiate(wrongGhost.get());
  ghost->SetActive(true);
  ghost->name = "WrongBlock";
  // Raised by half a block so that it stands on the cell's top and not in it: with blockSize 1 the
  // centre is 0.56 above the cell's position.
  const sb::Vector3 at = grid->transform().position() + sb::Vector3{0, kWrongGhostLift + blockSize / 2, 0};
  ghost->transform().SetPosition(at);
  if (Data::model) ghost->transform().SetRotation(Data::model->transform().rotation());
  SetUniformScale(ghost.get(), blockSize);
  // The camera's right, so the shake runs sideways on the screen from whichever side the model is
  // seen.
  const sb::Vector3 side = Data::mainCamera ? Data::mainCamera->transform().right() : sb::Vector3{1, 0, 0};
  const int shake = std::max(Data::Frames(24), 1), shrink = std::max(Data::Frames(14), 1);
  for (int i = 1; i <= shake; ++i) {
    if (!ghost) co_return;
    // Two gentle shakes of the head, side to side, easing out.
    const float t = static_cast<float>(i) / static_cast<float>(shake);
    // sin(4 pi t) gives two full swings and (1 - t) damps them: the first peak is about 0.105 to
    // the side. Each position is worked out from the fixed point, so no error builds up and the
    // shake ends in the middle.
    ghost->transform().SetPosition(at + side * (kWrongGhostShake * (1 - t) * std::sin(4 * kPi * t)));
    co_await sb::WaitForEndOfFrame{};
  }
  for (int i = 1; i <= shrink; ++i) {
    if (!ghost) co_return;
    SetUniformScale(ghost.get(), blockSize * (1 - Ease(i, shrink)));
    co_await sb::WaitForEndOfFrame{};
  }
  if (ghost) sb::Destroy(ghost.get());
}

void Effects::HighlightItem(sb::GameObject* item, bool correct, bool hint) {
  (void)hint;  // a hint's flash is the same as any other
  if (item) StartRoutine(Flash(item, correct));
}

// Swells a light over an item and lets it die away; the combo count decides its strength, colour
// and length. The light is made before the first wait and destroyed at the end.
sb::Routine Effects::Flash(sb::GameObjectRef item, bool correct) {
  if (!item) co_return;
  const bool cell = IsCell(item.get());
  const sb::Vector3 at = item->transform().position() + sb::Vector3{0, cell ? 0.01f : 0.375f, 0};
  // In removePiecesMode the light stands on its own, so it does not hang on an item that may be
  // destroyed before the flash is over.
  sb::GameObjectRef o = MakeLight(at, Data::removePiecesMode ? nullptr : &item->transform());
  float m = 2;
  sb::Color colour = correct ? kFlashRight : kFlashWrong;
  int n = Data::removePiecesMode ? Data::Frames(20) : Data::Frames(cell ? 30 : 60);
  if (auto* l = o->GetComponent<sb::Light>()) {
    l->color = colour;
    // Dark until the first step, so the light does not show at its default strength during the
    // wait below.
    l->range = 0;
    l->intensity = 0;
  }
  co_await sb::WaitForEndOfFrame{};
  // Read one frame after the call, so a count raised later in the calling frame is seen. With
  // comboDiv 5, a Combo of 10 qualifies; the test for comboDiv above 0 keeps the remainder from
  // dividing by zero.
  if (Data::Combo > 0 && Data::comboDiv > 0 && Data::Combo % Data::comboDiv == 0) {
    m *= 2.5f;
    colour = kFlashCombo;
    n = Data::Frames(40);
  }
  // The peak is 2 for a plain right flash, 3 for a wrong one, 5 for a combo and 7.5 when both
  // factors apply.
  if (!correct) m *= 1.5f;
  n = std::max(n, 1);
  for (int i = 1; i <= n; ++i) {
    if (!o) co_return;
    if (auto* l = o->GetComponent<sb::Light>()) {
      l->color = colour;
      l->range = m * Arch(i, n);
      l->intensity = l->range;
    }
    co_await sb::WaitForEndOfFrame{};
  }
  if (o) sb::Destroy(o.get());
}

// ---- the grid cell's bounce

void Effects::BounceGrid(sb::GameObject* trans, float amount) {
  if (trans) StartRoutine(Bounce(trans, amount));
}

sb::Routine Effects::Bounce(sb::GameObjectRef trans, float amount) {
  if (!trans) co_return;
  const sb::Vector3 start = trans->transform().localPosition();
  const int n = std::max(Data::Frames(30), 1);
  for (int i = 1; i <= n; ++i) {
    if (!trans) co_return;
    // A full wave with its sign turned, so a positive amount goes down first and then back up. The
    // steps accumulate: with n = 30 and amount 0.1 the lowest point is about 0.15 below the start.
    const float dy = amount * std::sin(-2 * kPi * static_cast<float>(i) / static_cast<float>(n)) / kPi * 0.5f;
    trans->transform().Translate({0, dy, 0}, sb::Transform::Space::World);
    co_await sb::WaitForEndOfFrame{};
  }
  // The steps add up to nothing; the cell ends exactly where it began.
  if (trans) trans->transform().SetLocalPosition(start);
}

// ---- hints

void Effects::HighlightBlock(sb::GameObject* block) {
  if (!enableHints || !block) return;
  auto* info = block->GetComponent<PieceInfo>();
  // The flag says a hint is already running here; without this test a second routine would fight
  // over the same scale.
  if (!info || info->highlighted) return;
  // A cell already has its marker as a child, while a block is given a new one. The cell's routine
  // also points the hand itself, once it has found the marker.
  if (IsCell(block)) {
    StartRoutine(ClearGridHint(block));
    return;
  }
  StartRoutine(ClearBlockHint(block));
  if (OnFirstLevel()) PointingHand(Data::hints.get(), block);
}

sb::Routine Effects::ClearGridHint(sb::GameObjectRef cell) {
  if (!cell) co_return;
  sb::GameObjectRef marker;
  for (sb::GameObject* c : cell->transform().children())
    if (!c->IsDestroyed() && std::string_view(c->name).starts_with("Inner")) {
      marker = c;
      break;
    }
  // Leaves before the flag is set, so a cell without a marker is not left marked as highlighted.
  if (!marker) co_return;
  HighlightItem(cell.get(), true, true);
  // Has to be set before the loops below, because they stop as soon as they find it cleared.
  // Clearing it from outside is how the hint is ended.
  if (auto* info = cell->GetComponent<PieceInfo>()) info->highlighted = true;
  if (auto* h = Data::hints.get()) h->highlighted = cell;
  marker->SetActive(true);
  if (OnFirstLevel()) PointingHand(Data::hints.get(), cell.get());
  const float base = blockSize - 0.2f;
  // Every step first asks whether the hint still stands; when the piece came, the marker shrinks away.
  auto over = [&] { return !Highlighted(cell); };
  const int grow = Data::Frames(30);
  for (int i = 1; i <= grow; ++i) {
    if (!cell || !marker) co_return;
    if (over()) {
      StartRoutine(DiminishBlockHint(marker));
      co_return;
    }
    SetUniformScale(marker.get(), base * Ease(i, grow));
    co_await sb::WaitForEndOfFrame{};
  }
  for (;;) {
    // A long quiet phase and then a strong pulse, repeated until the hint is over. Each value of s
    // is held for two frames, so 180 counts last 360 frames.
    const int rest = Data::Frames(180);
    for (int s = 0; s < rest; ++s)
      for (int frame = 0; frame < 2; ++frame) {
        if (!cell || !marker) co_return;
        if (over()) {
          StartRoutine(DiminishBlockHint(marker));
          co_return;
        }
        // A slow breath of 0.05 either way around the resting size.
        SetUniformScale(marker.get(), base + 0.05f * std::sin(-2 * kPi * static_cast<float>(s) / 180));
        co_await sb::WaitForEndOfFrame{};
      }
    const int pulse = std::max(Data::Frames(90), 1);
    for (int j = 1; j <= pulse; ++j) {
      if (!cell || !marker) co_return;
      if (over()) {
        StartRoutine(DiminishBlockHint(marker));
        co_return;
      }
      // The pulse shrinks first and then overshoots: with blockSize 1 the marker goes from 0.8
      // down to 0.3, up to 1.3 and back.
      SetUniformScale(marker.get(), base + 0.5f * std::sin(-2 * kPi * static_cast<float>(j) / static_cast<float>(pulse)));
      co_await sb::WaitForEndOfFrame{};
    }
  }
}

// Puts a marker around a block, grows it, then repeats a pause and two small bounces until the
// flag is cleared. Without a blockHint template the same loops run with no marker, and the flag is
// still kept.
sb::Routine Effects::ClearBlockHint(sb::GameObjectRef block) {
  if (!block) co_return;
  HighlightItem(block.get(), true, true);
  sb::GameObjectRef marker;
  if (blockHint) {
    marker = sb::Instantiate(blockHint.get());
    marker->SetActive(true);
    marker->name = "BlockHint";
    marker->transform().SetPosition(block->transform().position());
    marker->transform().SetParent(&block->transform(), true);
    marker->transform().Rotate(sb::Vector3{0, ModelYaw(), 0}, sb::Transform::Space::World);
    // Starts at nothing, so the marker is not seen at full size before it grows.
    SetUniformScale(marker.get(), 0);
  }
  if (auto* info = block->GetComponent<PieceInfo>()) info->highlighted = true;
  auto over = [&] { return !Highlighted(block); };
  // Asked before each step, and it does more than answer: when the flag has been cleared it also
  // starts the marker's shrinking. The caller must leave at once on true, or the shrinking would
  // be started again.
  auto end = [&]() -> bool {
    if (!block) return true;
    if (!over()) return false;
    if (marker) StartRoutine(DiminishBlockHint(marker));
    return true;
  };
  // Slightly larger than the block, so the marker shows around it: 1.2 for a blockSize of 1.
  const float full = blockSize + 0.2f;
  const int grow = Data::Frames(30);
  for (int i = 1; i <= grow; ++i) {
    if (end()) co_return;
    if (marker) SetUniformScale(marker.get(), full * Ease(i, grow));
    co_await sb::WaitForEndOfFrame{};
  }
  for (;;) {
    const int hold = Data::Frames(60);
    for (int s = 0; s < hold; ++s)
      for (int frame = 0; frame < 2; ++frame) {
        if (end()) co_return;
        co_await sb::WaitForEndOfFrame{};
      }
    for (int bounce = 0; bounce < 2; ++bounce) {
      const int n = std::max(Data::Frames(30), 1);
      for (int j = 1; j <= n; ++j) {
        if (end()) co_return;
        // Swells by 0.1 and settles again, from 1.2 to 1.3 and back for a blockSize of 1.
        if (marker) SetUniformScale(marker.get(), full + 0.1f * Arch(j, n));
        co_await sb::WaitForEndOfFrame{};
      }
    }
  }
}

sb::Routine Effects::DiminishBlockHint(sb::GameObjectRef marker) {
  if (!marker) co_return;
  const bool cellMarker = std::string_view(marker->name).starts_with("Inner");
  const int n = std::max(Data::Frames(20), 1);
  // A cell's marker may be caught in mid-pulse, so its step comes from its present size and it
  // reaches 0 in n steps. A block's marker loses a fixed 1.2 in total, 0.06 a step with n = 20.
  const float step = cellMarker ? marker->transform().localScale().x / static_cast<float>(n) : 1.2f / static_cast<float>(n);
  for (int i = 1; i <= n; ++i) {
    if (!marker) co_return;
    const sb::Vector3 s = marker->transform().localScale();
    marker->transform().SetLocalScale({std::max(0.0f, s.x - step), std::max(0.0f, s.y - step), std::max(0.0f, s.z - step)});
    co_await sb::WaitForEndOfFrame{};
  }
  if (!marker) co_return;
  // A cell's marker waits, hidden, for the next hint; a block's goes.
  if (cellMarker) {
    // Unless a new hint on the same cell has taken it up meanwhile.
    sb::Transform* parent = marker->transform().parent();
    if (!(parent && Highlighted(parent->gameObject()))) marker->SetActive(false);
  } else {
    sb::Destroy(marker.get());
  }
}

// ---- the screen and the interface

void Effects::EdgeGlow() {
  // A second glow during the first would take a half-lit colour for the original and restore that,
  // so it is refused.
  if (!enableLaser || !screenEdge || edgeGlowing_) return;
  StartRoutine(Glow());
}

sb::Routine Effects::Glow() {
  sb::GameObjectRef edge = screenEdge;
  auto* img = edge->GetComponent<sb::Image>();
  if (!img) co_return;
  sb::Handle<sb::Image> image = img;
  // What the edge was before: given back at the end.
  const bool wasActive = edge->activeSelf();
  const sb::Color wasColour = img->color;
  edgeGlowing_ = true;
  edge->SetActive(true);
  const int n = std::max(Data::Frames(60), 1);
  // The last colour written here. If the image shows another one after a wait, something else has
  // set it, and this routine must leave it alone.
  sb::Color shown = wasColour;
  for (int i = 1; i <= n; ++i) {
    if (!image || !edge) break;
    // The fail panel took the edge meanwhile (it set its own colour): the edge is the fail panel's now.
    if (i > 1 && image->color != shown) {
      edgeGlowing_ = false;
      co_return;
    }
    // At the last step the sine can round to just below 0, hence the clamp.
    const float t = std::clamp(Arch(i, n), 0.0f, 1.0f);
    shown = {t * edgeHilight.r, t * edgeHilight.g, t * edgeHilight.b, t * edgeHilight.a};
    image->color = shown;
    co_await sb::WaitForEndOfFrame{};
  }
  edgeGlowing_ = false;
  if (!edge || !image) co_return;
  // The same question after the last wait: the old colour and state are restored only if the edge
  // still shows what was written here.
  if (image->color != shown) co_return;
  image->color = wasColour;
  edge->SetActive(wasActive);
}

void Effects::SunShafts() {
  if (!enableLaser || !sunShafts) return;
  const float dt = sb::Time::unscaledDeltaTime();
  // Does not start when the last frame was slower than 55 a second: 0.02 s is a rate of 50 and is
  // refused.
  if (dt > 0 && 1 / dt < kShaftsStartFps) return;
  StartRoutine(Shafts());
}

// Raises the camera's light shafts to their peak and lowers them again, measuring the frame rate
// on the way up.
sb::Routine Effects::Shafts() {
  sb::GameObject* camObj = Data::mainCamera.get();
  sb::Handle<sb::Camera> cam = camObj ? camObj->GetComponent<sb::Camera>() : nullptr;
  if (!cam) co_return;
  const int n = std::max(Data::Frames(20), 1);
  float seconds = 0;
  int frames = 0;
  for (int i = 1; i <= n; ++i) {
    if (!cam) co_return;
    // The rate over the frames so far (one slow frame alone does not switch them off for good).
    seconds += sb::Time::unscaledDeltaTime();
    ++frames;
    // Four frames in 0.12 s are a mean of 33 a second, below the limit of 40. Clearing sunShafts
    // then makes SunShafts refuse later calls too.
    if (frames >= kShaftsAverageFrames && seconds > 0 && frames / seconds < kShaftsStopFps) {
      cam->lightShaftIntensity = 0;
      sunShafts = false;
      co_return;
    }
    cam->lightShaftIntensity = kShaftsPeak * static_cast<float>(i) / static_cast<float>(n);
    co_await sb::WaitForEndOfFrame{};
  }
  for (int i = n; i >= 0; --i) {
    if (!cam) co_return;
    cam->lightShaftIntensity = kShaftsPeak * static_cast<float>(i) / static_cast<float>(n);
    co_await sb::WaitForEndOfFrame{};
  }
  if (cam) cam->lightShaftIntensity = 0;
}

void Effects::FadeImage(sb::Image* img, int frames, bool fadeOut) {
  if (img) StartRoutine(Fade(img, frames, fadeOut));
}

// Moves only the alpha, from whatever it is now to 0 or 1. Starting at 0.4, the halfway point is
// 0.2 when fading out and 0.7 when fading in.
sb::Routine Effects::Fade(sb::Handle<sb::Image> img, int frames, bool fadeOut) {
  const int n = std::max(Data::Frames(static_cast<float>(frames)), 1);
  if (!img) co_return;
  const float a = img->color.a;
  for (int i = 1; i <= n; ++i) {
    if (!img) co_return;
    const float t = static_cast<float>(i) / static_cast<float>(n);
    img->color.a = fadeOut ? a - a * t : a + (1 - a) * t;
    co_await sb::WaitForEndOfFrame{};
  }
}

void Effects::AdjustStartUpTransparency(float targetA) { StartRoutine(Transparency(targetA)); }

sb::Routine Effects::Transparency(float targetA) {
  // Only a target short of full opacity waits first, as the call from Start with 0.5 does.
  if (targetA < 0.999f) co_await sb::WaitForSeconds{0.5f};
  // The first image that still exists leads; with none there is nothing to ease.
  auto lead = [this]() -> sb::Image* {
    for (auto& img : fadeAtStart)
      if (img) return img.get();
    return nullptr;
  };
  sb::Image* first = lead();
  if (!first) co_return;
  const int n = std::max(Data::Frames(15), 1);
  // Worked out once from the leader: going from 1 to 0.5 in 15 steps takes about 0.033 off each
  // time.
  const float step = (targetA - first->color.a) / static_cast<float>(n);
  for (int k = 0; k < n; ++k) {
    // Looked up again at each step, because the leading image may have gone during the wait.
    sb::Image* leader = lead();
    if (!leader) co_return;
    // The others take over the leader's alpha, whatever their own was before.
    const float a = std::clamp(leader->color.a + step, 0.0f, 1.0f);
    for (auto& img : fadeAtStart)
      if (img) img->color.a = a;
    // The texts keep their full alpha: half-transparent text over the dark sky is hard to read.
    co_await sb::WaitForEndOfFrame{};
    // The second wait halves the pace: 15 steps take 30 frames.
    co_await sb::WaitForEndOfFrame{};
  }
}
