/*
 * Shows one block as a colour button: Awake fixes its size, Start picks the first colour and makes
 * the copy, and a press reaches the palette through the copy's parent, so the copy must stay its
 * direct child.
 */
#include "editor/ColorsList.hpp"

#include "core/ObjectClick.hpp"
#include "core/PieceInfo.hpp"
#include "core/PiecesList.hpp"

namespace {
constexpr float kPickerScreenShare = 0.2f;  // of the screen width, for a screen 1920 pixels wide
constexpr float kReferenceWidth = 1920.0f;
}  // namespace

// A screen 1920 pixels wide gives 0.2, one 960 pixels wide 0.1.
float ColorsList::PickerSizeFor(int screenWidth) {
  return static_cast<float>(screenWidth) * kPickerScreenShare / kReferenceWidth;
}

void ColorsList::Awake() { colorPickerSize = PickerSizeFor(sb::Screen::width()); }

void ColorsList::Start() {
  // A palette without colours keeps the block's own colour rather than reading a colour that is not there.
  if (!Colors.empty()) chosenColor = Colors[0];
  // Index 2 is the third piece; with fewer pieces nothing is shown.
  CreateShownPiece(2);
}

void ColorsList::CreateShownPiece(int index) {
  auto* list = GetComponent<PiecesList>();
  if (!list || index < 0 || index >= static_cast<int>(list->Pieces.size()) || !list->Pieces[index]) return;
  sb::GameObject* piece = sb::Instantiate(list->Pieces[index].get());
  piece->SetActive(true);
  piece->transform().SetLocalScale({colorPickerSize, colorPickerSize, colorPickerSize});
  if (auto* c = piece->GetComponent<sb::Rigidbody>()) sb::Destroy(c);
  if (auto* c = piece->GetComponent<ObjectClick>()) sb::Destroy(c);
  // Without its PieceInfo, and untagged below, the copy is not taken for a block of the model by
  // searches such as WriteModelMembers.
  if (auto* c = piece->GetComponent<PieceInfo>()) sb::Destroy(c);
  piece->transform().SetPosition(transform().position());
  piece->transform().SetParent(&transform(), false);
  piece->transform().SetLocalPosition({0, 0, 0});
  piece->tag = "Untagged";
  piece->name = "ShownPiece";
  if (auto* r = piece->GetComponent<sb::MeshRenderer>()) {
    if (!Colors.empty()) r->material()->SetColor(chosenColor);
  }
  piece->AddComponent<ColorChangeObject_Script>();
  shownPiece = piece;
}

void ColorChangeObject_Script::OnMouseDown() {
  sb::Transform* parent = transform().parent();
  auto* palette = parent ? parent->gameObject()->GetComponent<ColorsList>() : nullptr;
  if (!palette || palette->Colors.empty()) return;
  palette->currentColor += 1;
  // With three colours, index 2 steps to 3 and wraps to 0; the copy starts in colour 0, so the
  // first press shows colour 1.
  if (palette->currentColor >= static_cast<int>(palette->Colors.size())) palette->currentColor = 0;
  const sb::Color c = palette->Colors[static_cast<size_t>(palette->currentColor)];
  if (auto* r = GetComponent<sb::MeshRenderer>()) r->material()->SetColor(c);
  palette->chosenColor = c;
}
