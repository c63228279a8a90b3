#include "scenes/GraphViewPanel.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "art/Flags.hpp"
#include "art/Icons.hpp"
#include "graph/DrawGraph.hpp"
#include "graph/GraphArt.hpp"
#include "platform/Platform.hpp"
#include "playerselect/ExercisePanel.hpp"
#include "playerselect/FindPlayers.hpp"
#include "playerselect/PickerWidgets.hpp"
#include "playerselect/Languages.hpp"
#include "playerselect/TouchControlPlayerSelect.hpp"
#include "progress/GameSettings.hpp"
#include "progress/PlayerFolders.hpp"

namespace scenes {

namespace {

using sb::Color;
using sb::GameObject;
using sb::Vector2;

const Color kGraphColour{0.36f, 0.74f, 0.52f, 1};    // a calm green: the adults' buttons, beside the blue gear
const Color kPracticeColour{1.0f, 0.66f, 0.30f, 1};  // warm orange: practice is play
const Color kInfoColour{0.45f, 0.6f, 1.0f, 1};
const Color kCard{0.15f, 0.22f, 0.52f, 0.98f};
const Color kText{1.0f, 0.99f, 0.95f, 1};
const Color kHeading{1.0f, 0.95f, 0.70f, 1};

GameObject* El(const std::string& name, GameObject* parent) { return sb::CreateUiObject(name, parent); }
sb::RectTransform* Rt(GameObject* o) { return o->GetComponent<sb::RectTransform>(); }


void Corner(GameObject* o, Vector2 corner, Vector2 offset, float size) {
  sb::RectTransform* r = Rt(o);
  r->anchorMin = r->anchorMax = corner;
  r->pivot = {0.5f, 0.5f};
  r->sizeDelta = {size, size};
  r->SetAnchoredPosition(offset);
}

DrawGraph* Graph(const sb::GameObjectRef& so) { return so ? so->GetComponent<DrawGraph>() : nullptr; }

}  // namespace

void BuildGraphAndPractice(GameObject* canvas, GameObject* so, GameObject* gear, GameObject* hideWhileGraph) {
  if (!canvas || !so) return;
  const float W = static_cast<float>(sb::Screen::width()), H = static_cast<float>(sb::Screen::height());
  // The gear's size and place, or the same proportions without one.
  float size = std::floor(std::min(W, H) * 0.12f);
  Vector2 gearAt{W - std::min(W, H) * 0.09f, std::min(W, H) * 0.09f};
  if (gear) {
    // Its centre from its anchor and offset (the layout is not laid out yet while the scene is built).
    sb::RectTransform* g = Rt(gear);
    size = g->sizeDelta.x;
    const Vector2 a = g->anchoredPosition();
    gearAt = {g->anchorMin.x * W + a.x + (0.5f - g->pivot.x) * size, g->anchorMin.y * H + a.y + (0.5f - g->pivot.y) * size};
  }
  const float gap = size * 1.25f;
  sb::GameObjectRef soRef(so);
  auto* graph = so->AddComponent<DrawGraph>();

  // ---- the graph view, behind the buttons ----
  GameObject* root = El("GraphView", canvas);
  Rt(root)->Stretch();
  GameObject* backdrop = El("GraphBackdrop", root);
  Rt(backdrop)->Stretch();
  auto* bd = backdrop->AddComponent<sb::Image>();
  bd->color = {0.02f, 0.03f, 0.12f, 0};
  bd->raycastTarget = true;  // the drum behind takes no press while the graph is up
  GameObject* ground = El("TableGround", root);
  Rt(ground)->Stretch({0, 0}, {0, 0}, {0.25f, 0.235f}, {0.975f, 0.955f});
  auto* gi = ground->AddComponent<sb::Image>();
  gi->color = {0.10f, 0.13f, 0.30f, 0.88f};
  gi->cornerRadius = H * 0.03f;
  gi->raycastTarget = false;
  GameObject* layer = El("GraphLayer", root);
  Rt(layer)->Stretch();

  // The information button and the export button at the top right, the export's message below them.
  const float small = std::floor(size * 0.8f);
  GameObject* info = IconRoundButton("GraphInfoButton", root, graph::art::PictureSprite(graph::art::Picture::Info, art::PictureSizeFor(small)),
                           kInfoColour, small, 0.2f, [soRef] {
                             if (DrawGraph* g = Graph(soRef)) g->PressInfoButton();
                           });
  Corner(info, {1, 1}, {-(W - gearAt.x), -gearAt.y}, small);
  GameObject* exportButton =
      IconRoundButton("GraphExportButton", root, graph::art::PictureSprite(graph::art::Picture::Export, art::PictureSizeFor(small)),
            kGraphColour, small, 0.2f, [soRef] {
              if (DrawGraph* g = Graph(soRef)) g->PressExportButton();
            });
  Corner(exportButton, {1, 1}, {-(W - gearAt.x) - small * 1.3f, -gearAt.y}, small);
  GameObject* message = El("GraphExportMessage", root);
  Rt(message)->Stretch({0, 0}, {0, 0}, {0.27f, 0.958f}, {0.86f, 0.998f});
  GameObject* messageText = El("GraphExportMessageText", message);
  Rt(messageText)->Stretch();
  auto* mt = messageText->AddComponent<sb::Text>();
  mt->fontSize = static_cast<int>(H / 40);
  mt->color = kHeading;
  mt->alignment = sb::TextAnchor::MiddleCenter;
  mt->wrap = true;
  mt->bold = true;
  message->SetActive(false);

  // The information panel over a dark cover; a press on the cover folds the panel away again.
  GameObject* cover = El("GraphInfoCover", root);
  Rt(cover)->Stretch();
  auto* ci = cover->AddComponent<sb::Image>();
  ci->color = {0, 0, 0, 0};
  cover->AddComponent<sb::Button>()->onClick.AddListener([soRef] {
    if (DrawGraph* g = Graph(soRef)) g->PressInfoButton();
  });
  cover->SetActive(false);
  GameObject* panel = El("GraphInfoPanel", root);
  Rt(panel)->Stretch({0, 0}, {0, 0}, {0.30f, 0.165f}, {0.975f, 0.86f});
  auto* pi = panel->AddComponent<sb::Image>();
  pi->color = kCard;
  pi->cornerRadius = H * 0.03f;
  GameObject* heading = El("Heading", panel);
  Rt(heading)->Stretch({H * 0.16f, 0}, {-H * 0.03f, -H * 0.02f}, {0, 0.86f}, {1, 1});
  auto* ht = heading->AddComponent<sb::Text>();
  ht->fontSize = static_cast<int>(H / 20);
  ht->color = kHeading;
  ht->bold = true;
  ht->wrap = false;
  ht->alignment = sb::TextAnchor::MiddleLeft;
  GameObject* flag = El("GraphInfoLanguage", panel);
  Rt(flag)->Stretch({H * 0.03f, H * 0.015f}, {H * 0.14f, -H * 0.035f}, {0, 0.86f}, {0, 1});
  auto* fi = flag->AddComponent<sb::Image>();
  fi->preserveAspect = true;
  flag->AddComponent<sb::Button>()->onClick.AddListener([soRef] {
    if (DrawGraph* g = Graph(soRef)) g->ToggleLanguage();
  });
  GameObject* scroll = El("ScrollSyst", panel);
  Rt(scroll)->Stretch({H * 0.04f, H * 0.03f}, {-H * 0.04f, 0}, {0, 0}, {1, 0.86f});
  GameObject* content = El("Content", scroll);
  Rt(content)->Stretch({0, 0}, {0, 0}, {0, 1}, {1, 1});
  Rt(content)->pivot = {0.5f, 1};
  // A text longer than the panel scrolls (and is cut at the panel's edge).
  auto* sr = scroll->AddComponent<sb::ScrollRect>();
  sr->content = Rt(content);
  sr->horizontal = false;
  sr->movementType = sb::ScrollRect::MovementType::Clamped;
  auto* catcher = scroll->AddComponent<sb::Image>();
  catcher->color = {0, 0, 0, 0};  // takes the drag anywhere in the text
  GameObject* body = El("BodyText", content);
  Rt(body)->Stretch();
  auto* bt = body->AddComponent<sb::Text>();
  bt->fontSize = static_cast<int>(H / 34);
  bt->color = kText;
  bt->wrap = true;
  bt->alignment = sb::TextAnchor::UpperLeft;
  // An arrow at the panel's foot while the text goes on below; it goes once the text is scrolled to its end.
  GameObject* more = El("GraphInfoMore", panel);
  Rt(more)->anchorMin = Rt(more)->anchorMax = {1, 0};
  Rt(more)->sizeDelta = {H * 0.05f, H * 0.05f};
  Rt(more)->SetAnchoredPosition({-H * 0.035f, H * 0.035f});
  auto* mi = more->AddComponent<sb::Image>();
  mi->sprite = art::IconSprite(art::Icon::ArrowDown, 64);
  mi->raycastTarget = false;
  more->SetActive(false);
  panel->SetActive(false);
  // The information button stays on top of the cover, so the same button folds the panel away again.
  info->transform().SetAsLastSibling();

  graph->root = root;
  graph->view = layer;
  graph->infoObj = info;
  graph->infoPanel = panel;
  graph->coverPanel = cover;
  graph->exportMessage = message;
  graph->infoMore = more;
  for (int l = 1; l <= lang::Count(); ++l) graph->flags.push_back(art::FlagSprite(lang::Code(l), 128));
  for (int m = 0; m < graph::kTypes; ++m) graph->modeImages.push_back(graph::art::TypeSprite(m, 256));
  graph->homeIco = art::IconSprite(art::Icon::Home, art::PictureSizeFor(size));
  graph->graphIco = graph::art::PictureSprite(graph::art::Picture::Graph, art::PictureSizeFor(size));
  if (hideWhileGraph) graph->hideWhenOn.emplace_back(hideWhileGraph);
  graph->settingsButton = gear;

  // ---- the buttons beside the gear: the graph, then practice ----
  GameObject* graphButton = IconRoundButton("GraphButton", canvas, graph->graphIco, kGraphColour, size, 0.2f, [soRef] {
    if (DrawGraph* g = Graph(soRef)) g->PressDrawGraphButton();
  });
  Rt(graphButton)->anchorMin = Rt(graphButton)->anchorMax = {0, 0};
  Rt(graphButton)->SetAnchoredPosition({gearAt.x - gap, gearAt.y});
  // Renamed so the graph finds its picture by one name whatever the button is called.
  if (sb::Transform* icon = graphButton->transform().Find("GraphButtonIcon")) icon->gameObject()->name = "GraphButtonIcon";
  graph->graphButton = graphButton;

  GameObject* practice = BuildExercisePanel(canvas, so, kPracticeColour, size);
  if (practice) {
    Rt(practice)->anchorMin = Rt(practice)->anchorMax = {0, 0};
    Rt(practice)->SetAnchoredPosition({gearAt.x - 2 * gap, gearAt.y});
  }
  graph->customGameModeButton = practice;
  if (auto* p = so->GetComponent<GameModePanelBehaviour>()) p->graphButton = graphButton;

  // The settings know these buttons: they hide while the settings are open.
  if (auto* gs = so->GetComponent<GameSettings>()) {
    gs->dataButton = graphButton;
    gs->customModeButton = practice;
    gs->anyPlayers = [] { return !PlayerFolders::ListPlayers().empty(); };
  }
  if (auto* finder = so->GetComponent<FindPlayers>()) finder->drawGraphIco = graphButton;
  if (auto* control = so->GetComponent<TouchControlPlayerSelect>()) {
    control->blockingPanels.emplace_back(panel);
    if (GameObject* p = ExercisePanelBody(so)) control->blockingPanels.emplace_back(p);
  }
}

}  // namespace scenes
