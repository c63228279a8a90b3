/*
 * Builds the list on the player-selection screen: one entry for each player folder, then one for
 * adding a player. ListPlayers works out the column's position from the screen and its safe area,
 * and MakeEntry clones the template and fills it in. The entries hang under one parent, which is
 * handed to the touch control for rolling; with fewer than playerLengthForControl players that
 * control is switched off instead. playerPickers keeps list order, with the add entry last.
 */
#include "playerselect/FindPlayers.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/Font.hpp"
#include "playerselect/PickerWidgets.hpp"
#include "playerselect/PlayerPickerBehaviour.hpp"
#include "playerselect/Ref.hpp"
#include "playerselect/TouchControlPlayerSelect.hpp"
#include "progress/PlayerFolders.hpp"

namespace {

constexpr float kWideFactor = 0.18f;  // W / H >= 1.5
constexpr float kNarrowFactor = 0.165f;
constexpr float kMostSafeShift = 0.15f;
// This and the entry sizes below are fractions of the screen width, vertical ones included, so an
// entry keeps its shape on any screen.
constexpr float kFirstY = 0.11f;
constexpr float kEntryWidth = 0.35f;
constexpr float kEntryHeight = 0.0875f;
// The name's size is a fraction of the screen height; on a screen held upright it is kept inside its entry.
constexpr float kFontOfHeight = 1.0f / 18.0f;
constexpr float kFontOfEntry = 0.5f;
constexpr float kNameWidth = 0.84f;  // of the entry: the name keeps clear of the rounded ends

}  // namespace

void FindPlayers::ReturnPlayerNames(std::vector<std::string>& names) const { names = PlayerFolders::ListPlayers(); }

void FindPlayers::ListPlayers() {
  std::vector<std::string> names;
  ReturnPlayerNames(names);
  playerCount = static_cast<int>(names.size());
  if (playerCount == 0)
    if (sb::GameObject* ico = drawGraphIco.get()) ico->SetActive(false);
  TouchControlPlayerSelect* control = Ref::touchControl();
  if (control && playerCount < playerLengthForControl) control->controlEnabled = false;

  const float W = static_cast<float>(sb::Screen::width());
  const float H = static_cast<float>(sb::Screen::height());
  // The column's centre as a fraction of the width, pushed right by the safe area's left inset. At
  // 2000 by 1000 with an inset of 100 it is 0.18 + 0.05 = 0.23, so x is 460; the push stops at
  // 0.15.
  float f = W / H >= 1.5f ? kWideFactor : kNarrowFactor;
  const float p = sb::Screen::safeArea().x;
  if (p > 0) {
    sb::Debug::Log("Altered position");
    f += std::min(kMostSafeShift, p / W);
  }
  // The control gets the same step that MakeEntry uses to space the entries; the two must agree.
  if (control) control->limitPerPicker = kListStep;

  // The list object that rolls: every entry is its child, in list order.
  sb::GameObject* holder = Ref::canvas3D ? Ref::canvas3D.get() : canvas.get();
  sb::GameObject* parent = sb::CreateUiObject("PickerParent", holder);
  parent->GetComponent<sb::RectTransform>()->Stretch();
  // First in the order, then moved to index 1 if the holder has other children, so it comes right
  // after the first of them.
  parent->transform().SetAsFirstSibling();
  if (holder && holder->transform().childCount() > 1) parent->transform().SetSiblingIndex(1);

  playerPickers.clear();
  for (int i = 0; i < playerCount; ++i) {
    sb::GameObject* e = MakeEntry(parent, i, names[static_cast<size_t>(i)], f * W, W, H);
    if (e) playerPickers.emplace_back(e);
  }
  // Its index is playerCount, which places it one step below the last player.
  sb::GameObject* add = MakeEntry(parent, playerCount, kAddPlayer, f * W, W, H);
  addPlayerButton.Reset(add);
  if (add) playerPickers.emplace_back(add);

  // One entry alone asks to be tapped: it glows.
  if (playerCount == 1 && !playerPickers.empty())
    if (auto* b = playerPickers[0]->GetComponent<PlayerPickerBehaviour>()) b->StartGlow();
  if (playerCount == 0 && add)
    if (auto* b = add->GetComponent<PlayerPickerBehaviour>()) b->StartGlow();

  // The new parent and the cleared flag must be in place before PickerCurvature runs, so that it
  // does not work from an earlier list.
  if (control) {
    control->pickers.Reset(parent);
    control->pickersGathered = false;
    if (playerCount >= playerLengthForControl) control->PickerCurvature();
  }
}

sb::GameObject* FindPlayers::MakeEntry(sb::GameObject* parent, int index, const std::string& pickerName, float x,
                                       float W, float H) {
  sb::GameObject* tmpl = playerPicker.get();
  if (!tmpl) return nullptr;
  sb::GameObject* e = sb::Instantiate(tmpl, &parent->transform(), false);
  const bool add = pickerName == kAddPlayer;
  // The object's name carries a prefix for players, while pickerName below keeps the plain name.
  e->name = add ? std::string(kAddPlayer) : std::string(PlayerFolders::kRemovedPrefix) + pickerName;
  auto* rt = e->GetComponent<sb::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {std::floor(kEntryWidth * W), std::floor(kEntryHeight * W)};
  // Anchored to the top left corner, so y runs negative downwards: at a width of 1000 the first
  // entry's centre is at -110 and each further one lies kListStep * 1000 lower.
  rt->SetAnchoredPosition({x, (-kListStep * static_cast<float>(index) - kFirstY) * W});
  e->SetActive(true);

  auto* b = e->GetComponent<PlayerPickerBehaviour>();
  if (!b) return e;
  b->pickerName = pickerName;
  // The smaller limit wins: on a 1080 by 1920 screen the height allows about 106, but half the
  // entry's height of 94.5 gives 47.
  const int font = static_cast<int>(std::min(H * kFontOfHeight, kEntryHeight * W * kFontOfEntry));
  // Only the text shown is shortened; pickerName stays whole.
  const std::string shown = add ? "" : PlayerFolders::Shorten(pickerName, maxLength);
  for (sb::Text* t : {b->nameText.get(), b->shadow.get()}) {
    if (!t) continue;
    t->text = shown;
    t->fontSize = FittedFontSize(shown, font, rt->sizeDelta.x * kNameWidth, t->bold);
    t->gameObject()->SetActive(!add);
  }
  // The opposite of the texts above: an entry shows either a name or the add picture.
  for (sb::Image* i : {b->img.get(), b->imgShadow.get()})
    if (i) i->gameObject()->SetActive(add);
  if (add && b->img && addPlayerImage) b->img->sprite = addPlayerImage;
  // Player colours repeat by index: with five colours, index 6 takes colour 1. With an empty list
  // the template's colour stays.
  if (sb::Image* face = e->GetComponent<sb::Image>()) {
    if (add)
      face->color = sb::Color::white();
    else if (!colors.empty())
      face->color = colors[static_cast<size_t>(index) % colors.size()];
  }
  if (auto* button = e->GetComponent<sb::Button>(); button && add) button->colors.normalColor = sb::Color::white();
  return e;
}
