#include "editor/EditorGrid.hpp"

#include <algorithm>
#include <cmath>

#include "core/Data.hpp"
#include "core/LevelFile.hpp"
#include "core/PieceInfo.hpp"
#include "core/SetGridMembers.hpp"
#include "editor/CreateTextFile.hpp"
#include "editor/EditorTexts.hpp"

namespace editor {

namespace {

sb::Vector3 Middle(int x, int z) { return {x / 2.0f - 0.5f, 0, z / 2.0f - 0.5f}; }

// The camera's own field of view in the building scene, and how the opening zoom narrows it on wide screens.
constexpr float kEditorFieldOfView = 60.0f;
constexpr float kWideAspect = 1.3333334f;
constexpr float kWideZoom = -25.0f;
// Room around the grid in the view: the toggles above it and the message line below it stay clear of the tiles.
constexpr float kFrameRoom = 1.05f;

sb::GameObject* OnEditorCanvas(const std::string& name) {
  sb::GameObject* canvas = Data::editorCanvas.get();
  if (!canvas) return nullptr;
  sb::Transform* t = canvas->transform().Find(name);
  return t ? t->gameObject() : nullptr;
}

}  // namespace

int MaxGridSide() { return LevelFile::kMaxGridSide; }

void RemoveBlocksOutsideGrid() {
  for (sb::GameObject* block : sb::GameObject::FindGameObjectsWithTag("ModelPiece")) {
    auto* info = block->GetComponent<PieceInfo>();
    if (!info || (info->x < Data::gridX && info->z < Data::gridZ)) continue;
    block->tag = "Untagged";
    sb::Destroy(block);
    Data::modelMemberCount -= 1;
    Data::placedTotalMembers -= 1;
  }
}

void FollowGridMiddle(int oldX, int oldZ) {
  const sb::Vector3 delta = Middle(Data::gridX, Data::gridZ) - Middle(oldX, oldZ);
  if (delta == sb::Vector3{0, 0, 0}) return;
  if (sb::GameObject* model = Data::model.get()) {
    // Moved on the unturned model, and what it holds moved back, so that only the turn centre changes.
    const sb::Quaternion turn = model->transform().rotation();
    model->transform().SetRotation(sb::Quat::Identity());
    model->transform().SetPosition(model->transform().position() + delta);
    for (sb::GameObject* child : model->transform().children())
      if (!child->IsDestroyed()) child->transform().SetPosition(child->transform().position() - delta);
    model->transform().SetRotation(turn);
  }
  if (sb::GameObject* anchor = Data::cameraAnchor.get())
    anchor->transform().SetPosition(anchor->transform().position() + delta);
  if (sb::GameObject* cam = Data::mainCamera.get()) cam->transform().SetPosition(cam->transform().position() + delta);
  FrameGrid();
}

void FrameGrid() {
  sb::GameObject* cam = Data::mainCamera.get();
  auto* camera = cam ? cam->GetComponent<sb::Camera>() : nullptr;
  if (!camera) return;
  // The field of view the opening zoom ends at: narrower on screens wider than 4:3.
  const float aspect = static_cast<float>(sb::Screen::width()) / static_cast<float>(std::max(1, sb::Screen::height()));
  float fov = kEditorFieldOfView;
  if (aspect > kWideAspect) fov += (aspect - kWideAspect) * kWideZoom;
  const sb::Vector3 middle = Middle(Data::gridX, Data::gridZ);
  const float distance = sb::Vec::Distance(cam->transform().position(), middle);
  const float radius = 0.5f * std::sqrt(static_cast<float>(Data::gridX * Data::gridX + Data::gridZ * Data::gridZ));
  const float needed = radius * kFrameRoom / std::sin(0.5f * fov * sb::Mathf::Deg2Rad);
  // Looking down as steeply as in a level (the sides of the blocks show), with the grid's middle in the middle of
  // the view, as far back as the usual place or as the whole grid needs on this screen.
  cam->transform().SetPosition(middle - cam->transform().forward() * std::max(distance, needed));
}

void ShowGridSize() {
  for (auto [name, value] : {std::pair{"SliderX", Data::gridX}, std::pair{"SliderZ", Data::gridZ}})
    if (sb::GameObject* o = OnEditorCanvas(name))
      if (auto* slider = o->GetComponent<sb::Slider>()) slider->SetValueWithoutNotify(static_cast<float>(value));
  if (sb::GameObject* o = OnEditorCanvas("GridSizeText"))
    if (auto* text = o->GetComponent<sb::Text>())
      text->text = std::to_string(Data::gridX) + " × " + std::to_string(Data::gridZ);
}

void Say(const std::string& role) {
  if (sb::GameObject* so = Data::scriptObject.get())
    if (auto* writer = so->GetComponent<CreateTextFile>()) writer->Say(Text(role));
}

}  // namespace editor
