#include "core/CreateGrid.hpp"

#include <charconv>

#include "core/Data.hpp"
#include "core/GridClick.hpp"
#include "core/PieceInfo.hpp"
#include "core/PiecesList.hpp"
#include "core/SetGridMembers.hpp"

namespace {

// A cell is drawn from a mesh ten units across: scaled by this it is a little less than one cell wide, so
// the tiles of a grid stand apart with a thin gap.
constexpr float kCellScale = 0.087f;

// A copy of a scene template, shown (templates wait hidden in the scene); an empty object with the template's
// tag when the scene has none, so a level still builds.
sb::GameObject* CopyOf(const sb::GameObject* templ, const char* fallbackTag) {
  sb::GameObject* copy = templ ? sb::Instantiate(templ) : nullptr;
  if (!copy) {
    copy = sb::GameObject::Create();
    copy->tag = fallbackTag;
  }
  copy->SetActive(true);
  return copy;
}

}  // namespace

std::string CreateGrid::ShortNumber(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void CreateGrid::setLocation(float x, float z, float y, bool instructMode) {
  xLocation = x;
  zLocation = z;
  yLocation = y;
  instruction = instructMode;
}

void CreateGrid::CreatePieceParents() {
  if (Data::modelY == 0) Data::modelY = 1;
  const float S = Data::ObjectSize;
  sb::Transform* model = Data::model ? &Data::model->transform() : nullptr;
  sb::GameObject* first = nullptr;
  for (int n = 1; n <= Data::modelY; ++n) {
    sb::GameObject* p = CopyOf(pieceParent.get(), "PiecesParent");
    p->name = "Pieces" + std::to_string(n);
    p->transform().SetPosition({S * (Data::gridX / 2.0f - 0.5f), 0, S * (Data::gridZ / 2.0f - 0.5f)});
    if (model) p->transform().SetParent(model, true);
    if (n == 1) first = p;
  }
  Data::pieceParent = first;
}

void CreateGrid::MakeGrid(bool newGrid) {
  if (Data::editorMode)
    if (auto* members = Data::gridMembers.get()) members->SetLayerMembers();

  const sb::GameObject* cellTemplate = nullptr;
  if (auto* list = Data::piecesList.get())
    if (!list->Pieces.empty()) cellTemplate = list->Pieces[0].get();
  if (!cellTemplate) {
    sb::Debug::LogWarning("CreateGrid: the scene has no grid cell template; no grid is made");
    return;
  }

  // The working copy: the target's cells answer no taps and carry no piece data.
  sb::GameObject* working = sb::Instantiate(cellTemplate);
  working->SetActive(false);
  if (instruction) {
    if (auto* c = working->GetComponent<GridClick>()) sb::Destroy(c);
    if (auto* c = working->GetComponent<sb::BoxCollider>()) sb::Destroy(c);
    if (auto* c = working->GetComponent<PieceInfo>()) sb::Destroy(c);
  } else {
    working->tag = "Layer";
  }

  yLocation = static_cast<float>(Data::currentLayer);

  if (newGrid) {
    sb::GameObject* g = CopyOf(gridParent.get(), "GridParent");
    g->name = "Layer" + std::to_string(Data::currentLayer);
    g->transform().SetPosition({0, static_cast<float>(Data::currentLayer), 0});
    if (Data::model) g->transform().SetParent(Data::model.get(), true);
    Data::gridParent = g;
    parentObj = g;
  } else if (instruction) {
    sb::GameObject* g = CopyOf(gridParent.get(), "GridParent");
    g->name = "Grid";
    g->tag = "Untagged";
    if (Data::infoModel) g->transform().SetParent(Data::infoModel.get(), true);
    parentObj = g;
  }

  const float S = Data::ObjectSize;
  const sb::Vector3 t = cellTemplate->transform().position();
  const std::string y = ShortNumber(yLocation);
  for (int z = 0; z < Data::gridZ; ++z) {
    for (int x = 0; x < Data::gridX; ++x) {
      sb::GameObject* cell = sb::Instantiate(working);
      cell->SetActive(true);
      cell->transform().SetLocalScale({S * kCellScale, 1, S * kCellScale});
      cell->transform().SetPosition({xLocation + t.x + S * x, yLocation + t.y - 1, zLocation + t.z + S * z});
      if (parentObj) cell->transform().SetParent(parentObj.get(), true);
      const std::string at = "_X" + std::to_string(x) + "_Z" + std::to_string(z) + "_Y" + y;
      cell->name = (instruction ? "info" : "grid") + at;
      if (!instruction)
        if (auto* info = cell->GetComponent<PieceInfo>()) info->WriteData(Data::currentLayer, x, z, 0, 0, 0);
    }
  }
  sb::Destroy(working);
}
