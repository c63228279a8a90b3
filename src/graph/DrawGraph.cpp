/*
 * Shows the players' progress as skill over time: one exercise type with a curve per player
 * (drawMode 0), or one player with a curve per type (drawMode 1). The graph button opens and
 * closes the view; picking a name or a heading slides the old table away and draws the next
 * through LaunchDrawing. Drawing, growing lines and the camera turn are routines spread over
 * frames, so drawSerial_ is raised for a new drawing or a close, and the drawing routines that
 * hold an older number stop. One player index serves both names and progress, so the two lists
 * must stay in step.
 */
#include "graph/DrawGraph.hpp"

#include <algorithm>
#include <cmath>

#include "graph/GraphArt.hpp"
#include "graph/PlayerTagBehaviour.hpp"
#include "graph/ProgressExport.hpp"
#include "platform/Log.hpp"
#include "platform/render/Font.hpp"
#include "playerselect/Languages.hpp"
#include "playerselect/Ref.hpp"
#include "playerselect/TouchControlPlayerSelect.hpp"
#include "presentation/SoundsPlayerSelect.hpp"

namespace {

using sb::Color;
using sb::GameObject;
using sb::Vector2;

constexpr float kPi = 3.14159265f;
// The table on the screen: fractions of the screen, time to the right, skill upwards.
constexpr Vector2 kTableMin{0.30f, 0.31f}, kTableMax{0.74f, 0.84f};
constexpr float kSkillTop = 72;  // table units shown on the skill axis (level 6 stands at 66)
constexpr int kLevels = 6;
constexpr int kGrowFrames = 30;  // one segment of a curve grows in this many frames
const Color kAxis{1, 1, 1, 1};
const Color kGridLine{1, 1, 1, 0.12f};
const Color kLabel{0.92f, 0.94f, 1.0f, 1};
const Color kHeadingBlue{0, 0.5411765f, 1, 1};
const Color kTagLight{0.86f, 0.89f, 0.96f, 1};
const Color kDarkText{0.08f, 0.1f, 0.25f, 1};

GameObject* El(const std::string& name, GameObject* parent) { return sb::CreateUiObject(name, parent); }
sb::RectTransform* Rt(GameObject* o) { return o ? o->GetComponent<sb::RectTransform>() : nullptr; }

// Placed by its pivot at a pixel point of the parent's lower-left corner.
void At(GameObject* o, Vector2 pivot, Vector2 point, Vector2 size) {
  sb::RectTransform* r = Rt(o);
  // With both anchors on one corner, sizeDelta is the object's real size and the anchored position
  // is a plain pixel point. AnimateLine relies on this when it grows a line by writing its length
  // into sizeDelta.
  r->anchorMin = r->anchorMax = {0, 0};
  r->pivot = pivot;
  r->sizeDelta = size;
  r->SetAnchoredPosition(point);
}

sb::Image* Fill(GameObject* o, Color c, float radius = 0) {
  auto* i = o->AddComponent<sb::Image>();
  i->color = c;
  i->cornerRadius = radius;
  // Drawn shapes let taps through; CreateTag turns this on for its own image, because a tag has to
  // be tapped.
  i->raycastTarget = false;
  return i;
}

sb::Text* Label(GameObject* o, const std::string& text, int px, Color c, sb::TextAnchor a) {
  auto* t = o->AddComponent<sb::Text>();
  t->text = text;
  t->fontSize = std::max(8, px);
  t->color = c;
  t->alignment = a;
  t->wrap = false;
  t->bold = true;
  return t;
}

// Perceived brightness from 0 to 1, with green weighing most: pure green gives 0.72, red 0.21,
// blue 0.07. The limits for rims, label colours and tag texts are compared with this value.
float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
// A curve's colour made light enough to read as text on the table's dark ground.
Color Readable(Color c) {
  const float l = Luminance(c);
  if (l >= 0.35f) return c;
  // The darker the colour, the further it is mixed towards white. Pure red has luminance 0.2126,
  // so t is 0.1374 / 0.35 * 0.9 + 0.3, about 0.65, and it becomes a light red (1, 0.65, 0.65).
  // Pure blue passes 1, is capped, and turns white.
  const float t = std::min(1.0f, (0.35f - l) / 0.35f * 0.9f + 0.3f);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, 1};
}

float W() { return static_cast<float>(sb::Screen::width()); }
float H() { return static_cast<float>(sb::Screen::height()); }

void Select(int n) {
  if (Ref::sounds) Ref::sounds->Select(n);
}

}  // namespace

std::string DrawGraph::TypeName(int type, int lang) {
  // The order of these roles is the exercise type number, so it must match the order of the
  // headings in CreateBanner and of the info texts in ToggleInfoText.
  static const char* kRoles[graph::kTypes] = {"graph.type.building", "graph.type.symmetry", "graph.type.deconstruction"};
  return lang::TextIn(kRoles[std::clamp(type, 0, graph::kTypes - 1)], lang);
}

void DrawGraph::Start() {
  // A folder set before the start is kept; the platform's data path is the fallback. Both the
  // reading of progress and the export use it.
  if (dataFolder.empty()) dataFolder = sb::Application::persistentDataPath();
  if (root) root->SetActive(false);
}

void DrawGraph::OnDestroy() { hidden_.clear(); }

sb::RectTransform* DrawGraph::Table() const { return tParent ? Rt(tParent.get()) : nullptr; }

// Turns table units into pixels from the table's lower left corner. Time is scaled by gridX and
// skill by kSkillTop, so a skill of 36 lies at half the table's height. Without a table it gives
// the corner itself.
Vector2 DrawGraph::ToScreen(float x, float z) const {
  sb::RectTransform* t = Table();
  if (!t) return {0, 0};
  const Vector2 s = t->size();
  return {x / static_cast<float>(gridX) * s.x, z / kSkillTop * s.y};
}

void DrawGraph::PickPlayers() {
  // Read afresh at each opening. names is rebuilt in the same order, so names[i] and progress[i]
  // are the same player, which DrawFunction needs when it looks up progress by playerID.
  progress = graph::ReadAll(dataFolder);
  names.clear();
  for (const graph::PlayerProgress& p : progress) names.push_back(p.name);
}

// Hiding notes whether each object was active, and showing puts back that state, so something
// already hidden before the graph opened stays hidden afterwards. Calls must alternate: a second
// hide in a row would note everything as hidden.
void DrawGraph::SetHidden(bool hide) {
  if (hide) {
    hidden_.clear();
    for (const sb::GameObjectRef& o : hideWhenOn) {
      if (!o) continue;  // destroyed meanwhile: skipped, never touched
      hidden_.emplace_back(o, o->activeSelf());
      o->SetActive(false);
    }
    for (const sb::GameObjectRef& o : {settingsButton, customGameModeButton}) {
      if (!o) continue;
      hidden_.emplace_back(o, o->activeSelf());
      o->SetActive(false);
    }
  } else {
    for (auto& [o, wasShown] : hidden_)
      if (o) o->SetActive(wasShown);
    // Emptied after the restore, so a later call with false changes nothing.
    hidden_.clear();
  }
}

void DrawGraph::SetButtonIcon(bool home) {
  if (!graphButton) return;
  if (sb::Transform* t = graphButton->transform().Find("GraphButtonIcon"))
    if (auto* img = t->gameObject()->GetComponent<sb::Image>()) img->sprite = home ? homeIco : graphIco;
}

// One button does both jobs, told apart by graphView. Opening is refused while the view is still
// turning back or when there are no players; closing is refused until the current drawing has been
// laid out.
void DrawGraph::PressDrawGraphButton() {
  if (!graphView) {
    if (closing_) return;  // still turning back
    PickPlayers();
    if (names.empty()) return;  // nobody to show
    SetHidden(true);
    language = lang::Language();
    // Languages count from 1, and flags[language - 1] depends on that; a number out of range falls
    // back to English.
    if (language < 1 || language > lang::Count()) language = lang::kEnglish;
    SetButtonIcon(true);
    Select(3);
    playerID = 0;
    // Makes the first drawing wait for the camera; DrawFunction clears it, so later changes of
    // table draw without that wait.
    turnCycle = true;
    mode = 0;
    colors = graph::ChooseColors(static_cast<int>(names.size()));
    graphView = true;
    if (root) root->SetActive(true);
    if (TouchControlPlayerSelect* tc = Ref::touchControl()) tc->graphShown = true;
    StartRoutine(RotateCamera(1));
    if (infoObj) infoObj->SetActive(true);
    if (infoPanel) infoPanel->SetActive(false);
    if (coverPanel) coverPanel->SetActive(false);
    if (exportMessage) exportMessage->SetActive(false);
    // With a single player there is nothing to compare, so the player's own table is shown.
    // Otherwise drawMode keeps its value from the last opening.
    if (names.size() == 1) drawMode = 1;
    // Returns to the player chosen last. The list may have become shorter since, so the index is
    // held in range: a stored 4 with three names becomes 2.
    if (drawMode == 1) playerID = std::clamp(chosenPlayerID, 0, static_cast<int>(names.size()) - 1);
    LaunchDrawing();
    return;
  }
  // finishedDrawing is false while a table slides away or is being built, so a press then is
  // ignored.
  if (!finishedDrawing) return;
  SetHidden(false);
  if (infoPanel) infoPanel->SetActive(false);
  if (coverPanel) coverPanel->SetActive(false);
  SetButtonIcon(false);
  Select(2);
  DestroyTags();
  graphView = false;
  // Stays true until RotateCamera(-1) has run to its end, which keeps the view from opening again
  // halfway through the turn back.
  closing_ = true;
  // Stops the lines that are still growing; the table itself stays visible during the turn and is
  // destroyed at its end.
  ++drawSerial_;
  StartRoutine(RotateCamera(-1));
  StartRoutine(DelayButtonFunction());
}

void DrawGraph::GameModeButton(int selectMode) {
  Select(2);
  if (!graphView) return;
  drawMode = 0;
  // drawMode and mode are set before DestroyTable starts, since the drawing launched at its end
  // reads them then.
  mode = std::clamp(selectMode, 0, graph::kTypes - 1);
  playerID = 0;
  StartRoutine(DestroyTable());
}

void DrawGraph::PlayerNameButton(const std::string& passedName) {
  Select(2);
  if (!graphView) return;
  mode = 0;
  drawMode = 1;
  const auto it = std::find(names.begin(), names.end(), passedName);
  // The first player of that name is taken; for an unknown name playerID stays as it was.
  if (it != names.end()) playerID = static_cast<int>(it - names.begin());
  StartRoutine(DestroyTable());
}

void DrawGraph::LaunchDrawing() {
  if (drawMode != 0 && drawMode != 1) {
    sb::Debug::Log("This is some weird end cycle on draw graph");
    return;
  }
  StartRoutine(DrawFunction());
}

// Builds one complete table from the current drawMode, mode and playerID: first the data, then
// headings and axes, then tags and curves. It takes its own serial number, which it hands to each
// line it starts.
sb::Routine DrawGraph::DrawFunction() {
  if (!graphView || names.empty()) co_return;
  finishedDrawing = false;
  graphDestroyed = false;
  const int serial = ++drawSerial_;
  playerID = std::clamp(playerID, 0, static_cast<int>(names.size()) - 1);
  if (drawMode == 1) {
    // Remembered so that the next opening can come back to this player.
    chosenPlayerID = playerID;
    std::array<std::string, graph::kTypes> typeNames;
    for (int m = 0; m < graph::kTypes; ++m) typeNames[m] = TypeName(m, language);
    table = graph::PlayerView(progress[playerID], typeNames);
  } else {
    table = graph::TypeView(progress, mode);
  }
  xFactor = table.xFactor;
  firstDigit = table.tickMinutes[0];
  ToggleInfoText();
  // CreateBanner also clears the old player tags and their names layer, so it has to run before
  // the CreateTag calls below.
  CreateBanner();
  DrawEmptyTable(table);
  if (turnCycle) {
    // The camera is still turning towards the table.
    turnCycle = false;
    co_await sb::WaitForSeconds{1.0f};
    // A heading can be tapped during this second. DestroyTable then raises drawSerial_ and
    // launches its own drawing, so this older one must not go on to add tags and curves.
    if (!graphView || serial != drawSerial_) co_return;
  }
  const int count = static_cast<int>(names.size());
  for (int i = 0; i < count; ++i) CreateTag(names[i], i, count);
  if (view)
    if (sb::Transform* l = view->transform().Find("TagNames")) l->SetAsLastSibling();
  // DrawCurve fills this list and PlaceCurveNames reads it, so it is emptied before the first
  // curve.
  ends_.clear();
  // The curves' names take a size at which all of them fit beside the table.
  int drawn = 0;
  for (const graph::Curve& c : table.curves) drawn += c.points.empty() ? 0 : 1;
  const float tableH = Table() ? Table()->size().y * 1.04f : H() * 0.5f;
  // The size is limited to between 12 pixels and a thirty-sixth of the screen height. At a height
  // of 1080 with tableH 595, five curves would allow 103 and get 30, while thirty curves get 595 /
  // 30 / 1.15, which is 17. The 1.15 is the same line spacing PlaceCurveNames uses.
  namePx_ = static_cast<int>(std::clamp(tableH / static_cast<float>(std::max(1, drawn)) / 1.15f, 12.0f, H() / 36));
  // The names go in one layer above every curve, so the curves' lines and dots are drawn together, then the names.
  GameObject* namesLayer = El("CurveNames", tParent.get());
  Rt(namesLayer)->Stretch();
  names_ = namesLayer;
  for (const graph::Curve& c : table.curves) {
    // A curve's index means different things: the exercise type in a player's table, the player in
    // a type's table.
    const std::string objectName =
        drawMode == 1 ? names[playerID] + "_" + std::to_string(c.index) : names[c.index] + "_" + std::to_string(mode);
    DrawCurve(c, objectName, serial);
  }
  // The layer had to exist before the curves so their names could go into it, but the holders
  // added since would cover it, so it is moved to the end.
  if (names_) names_->transform().SetAsLastSibling();
  PlaceCurveNames();
  // This means laid out, not fully shown: the lines go on growing for some time. The view may
  // already be closed or changed, because the serial number stops them.
  finishedDrawing = true;
}

void DrawGraph::DrawEmptyTable(const graph::GraphTable& t) {
  if (tParent) sb::Destroy(tParent.get());
  // This local table is the screen object and hides the member of the same name, which holds the
  // data and arrives here as t.
  GameObject* table = El("TableParent", view.get());
  table->tag = "Graph";
  Rt(table)->Stretch({0, 0}, {0, 0}, kTableMin, kTableMax);
  tParent = table;
  const Vector2 size = Rt(table)->size();
  const float h = H();
  const float thick = std::max(2.0f, std::floor(h * 0.004f));
  const int labelPx = static_cast<int>(h / 34);

  GameObject* grid = El("GridParent", table);
  Rt(grid)->Stretch();
  for (int l = 1; l <= kLevels; ++l) {
    GameObject* line = El("GridLine" + std::to_string(l), grid);
    // Uses the same height formula as the ticks of the skill axis below, so each line meets its
    // tick.
    At(line, {0, 0.5f}, {0, ToScreen(0, static_cast<float>(yFactor * l)).y}, {size.x, std::max(1.0f, thick * 0.5f)});
    Fill(line, kGridLine);
  }
  GameObject* axes = El("AxisParent", table);
  Rt(axes)->Stretch();
  // The time axis with its tip, ticks at a third, two thirds and the end, and its heading with the clock.
  GameObject* xAxis = El("X_Axis", axes);
  At(xAxis, {0, 0.5f}, {0, 0}, {size.x + thick * 4, thick});
  Fill(xAxis, kAxis);
  GameObject* xTip = El("X_axisTip", axes);
  At(xTip, {0.5f, 0.5f}, {size.x + thick * 5, 0}, {thick * 3.2f, thick * 3.2f});
  Fill(xTip, kAxis);
  // A square turned by 45 degrees stands on its corner and serves as the axis tip; the skill axis
  // does the same.
  xTip->transform().SetLocalEulerAngles({0, 0, 45});
  // Fixed positions in table units. The ticks stay where they are on every table, and the minutes
  // written under them change with the data.
  const int ks[3] = {26, 52, 79};
  for (int i = 0; i < 3; ++i) {
    const float x = ToScreen(static_cast<float>(ks[i]), 0).x;
    GameObject* tick = El("X_Tick" + std::to_string(ks[i]), axes);
    At(tick, {0.5f, 1}, {x, 0}, {thick, thick * 4});
    Fill(tick, kAxis);
    GameObject* text = El("TickText" + std::to_string(ks[i]), axes);
    At(text, {0.5f, 1}, {x, -thick * 5}, {h * 0.2f, labelPx * 1.4f});
    Label(text, std::to_string(t.tickMinutes[i]) + " min", labelPx, kLabel, sb::TextAnchor::UpperCenter);
  }
  GameObject* xHead = El("HeaderTickX79", axes);
  At(xHead, {1, 1}, {size.x + thick * 6, -thick * 5 - labelPx * 1.5f}, {h * 0.5f, labelPx * 1.4f});
  Label(xHead, lang::TextIn("graph.axis.time", language), labelPx, kLabel, sb::TextAnchor::UpperRight);
  GameObject* clock = El("Clock", axes);
  At(clock, {0, 0.5f}, {size.x + thick * 9, 0}, {h * 0.05f, h * 0.05f});
  Fill(clock, Color::white())->sprite = graph::art::PictureSprite(graph::art::Picture::Clock, 64);
  // The skill axis, levels 1 to 6 where the curves' points stand, with the trophy at its tip.
  const float top = size.y;
  GameObject* yAxis = El("Y_Axis", axes);
  At(yAxis, {0.5f, 0}, {0, 0}, {thick, top + thick * 2});
  Fill(yAxis, kAxis);
  GameObject* yTip = El("Y_axisTip", axes);
  At(yTip, {0.5f, 0.5f}, {0, top + thick * 3}, {thick * 3.2f, thick * 3.2f});
  Fill(yTip, kAxis);
  yTip->transform().SetLocalEulerAngles({0, 0, 45});
  for (int l = 1; l <= kLevels; ++l) {
    // A level is yFactor table units high; with level 6 at 66 of 72 units, the top level keeps a
    // little space below the axis tip.
    const float y = ToScreen(0, static_cast<float>(yFactor * l)).y;
    GameObject* tick = El("Y_Tick" + std::to_string(10 * l), axes);
    At(tick, {1, 0.5f}, {0, y}, {thick * 4, thick});
    Fill(tick, kAxis);
    GameObject* text = El("TickText" + std::to_string(10 * l), axes);
    At(text, {1, 0.5f}, {-thick * 6, y}, {labelPx * 2.0f, labelPx * 1.4f});
    Label(text, std::to_string(l), labelPx, kLabel, sb::TextAnchor::MiddleRight);
  }
  GameObject* trophy = El("Trophy", axes);
  At(trophy, {0.5f, 0}, {0, top + thick * 6}, {h * 0.06f, h * 0.06f});
  Fill(trophy, Color::white())->sprite = graph::art::PictureSprite(graph::art::Picture::Trophy, 64);
  GameObject* yHead = El("HeaderTickY59", axes);
  At(yHead, {0, 0}, {h * 0.04f, top + thick * 6}, {h * 0.6f, labelPx * 1.4f});
  Label(yHead, lang::TextIn("graph.axis.skill", language), labelPx, kLabel, sb::TextAnchor::LowerLeft);
  // What the table shows, above it.
  GameObject* title = El("TableTitle", table);
  At(title, {0.5f, 0}, {size.x * 0.5f, top + thick * 6 + labelPx}, {size.x * 0.6f, h / 20 * 1.3f});
  Label(title, drawMode == 1 ? graph::ShownName(names[playerID]) : TypeName(mode, language), static_cast<int>(h / 22),
        Color{1.0f, 0.95f, 0.70f, 1}, sb::TextAnchor::LowerCenter);
}

// Makes the lines, dots and name of one curve, with the lines at no length and the dots and name
// hidden, and starts one AnimateLine per segment to reveal them. A curve without points leaves an
// empty holder and no name.
void DrawGraph::DrawCurve(const graph::Curve& curve, const std::string& objectName, int serial) {
  GameObject* holder = El(objectName, tParent.get());
  Rt(holder)->Stretch();
  const float h = H();
  const float thick = std::max(3.0f, std::floor(h * 0.006f));
  const float dotSize = std::max(8.0f, std::floor(h * 0.016f));
  const bool dark = Luminance(curve.colour) < 0.3f;
  // At a screen height of 1080 the line is 6 thick and the rim 1, so a dark line is drawn 8 high
  // with its colour in the middle 6.
  const float rim = dark ? std::max(1.0f, std::floor(thick * 0.3f)) : 0.0f;
  GameObject* name = nullptr;
  if (!curve.points.empty()) {
    name = El("CurveName: " + curve.label, names_ ? names_.get() : tParent.get());
    const graph::GraphPoint& last = curve.points.back();
    const Vector2 end = ToScreen(last.x, last.z);
    const int px = namePx_;
    At(name, {0, 0.5f}, {end.x + dotSize, end.y}, {h * 0.45f, px * 1.3f});
    Label(name, curve.label, px, Readable(curve.colour), sb::TextAnchor::MiddleLeft);
    name->SetActive(false);
    // The wanted height is noted here; the final one is set by PlaceCurveNames once the ends of
    // all curves are known.
    ends_.push_back({name, end.y});
  }
  // The first segment starts at the table's corner, so a curve begins at zero time and zero skill.
  Vector2 prev{0, 0};
  int id = 0;
  for (size_t i = 0; i < curve.points.size(); ++i) {
    const graph::GraphPoint& p = curve.points[i];
    const Vector2 at = ToScreen(p.x, p.z);
    const Vector2 d = at - prev;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A dark colour gets a light rim, so its curve shows on the table's dark ground.
    GameObject* line = El("Line", holder);
    At(line, {0, 0.5f}, prev, {0, thick + 2 * rim});
    Fill(line, dark ? Color{0.85f, 0.88f, 1.0f, 0.55f} : curve.colour);
    // The line is laid along the x axis from its left end and then turned. A step of 100 right and
    // 100 up gives 45 degrees and a length of 141.
    line->transform().SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 180 / kPi});
    if (dark) {
      GameObject* colour = El("LineColour", line);
      // Stretched inside the rim line, so it lengthens with it and needs no animation of its own.
      Rt(colour)->Stretch({0, rim}, {0, -rim});
      Fill(colour, curve.colour);
    }
    GameObject* dot = El("Dot", holder);
    At(dot, {0.5f, 0.5f}, at, {dotSize, dotSize});
    Fill(dot, curve.colour, dotSize * 0.5f);
    dot->SetActive(false);
    const bool last = i + 1 == curve.points.size();
    // The name is handed to the last segment alone, so it appears when the curve has reached its
    // end. The id tells a segment how many others to wait for.
    StartRoutine(AnimateLine(Rt(line), id, dot, p.marker, length, last ? sb::GameObjectRef(name) : sb::GameObjectRef(),
                             serial));
    prev = at;
    ++id;
  }
}

void DrawGraph::PlaceCurveNames() {
  // Names at the curves' ends never sit on top of each other: each keeps a line's distance from the next, and the
  // column of them stays within the table's height.
  std::vector<CurveEnd*> order;
  // These point into ends_, which must not grow or shrink while they are in use. Names destroyed
  // meanwhile are left out.
  for (CurveEnd& e : ends_)
    if (e.label) order.push_back(&e);
  if (order.empty()) return;
  const sb::RectTransform* t = Table();
  const float top = t ? t->size().y * 1.04f : H();
  std::vector<float> ends;
  for (const CurveEnd* e : order) ends.push_back(e->y);
  const std::vector<float> y = graph::SpreadLabels(ends, static_cast<float>(namePx_) * 1.15f, top);
  for (size_t i = 0; i < order.size(); ++i) {
    sb::RectTransform* r = Rt(order[i]->label.get());
    // The height alone is changed, so a name still starts beside its own curve's end. y is read by
    // the same index as order.
    r->SetAnchoredPosition({r->anchoredPosition().x, y[i]});
  }
}

sb::Routine DrawGraph::AnimateLine(sb::Handle<sb::RectTransform> line, int id, sb::GameObjectRef dot, bool showPoint,
                                   float length, sb::GameObjectRef label, int serial) {
  // The segments of a curve grow one after the other, all curves at once.
  for (int f = 0; f < id * kGrowFrames; ++f) {
    // Segment 2 waits 2 * 30 = 60 frames, just as long as the two segments before it need.
    co_await sb::WaitForNextFrame{};
    // The table may be gone after a wait, so both the serial number and the line are checked
    // before they are used again.
    if (serial != drawSerial_ || !line) co_return;
  }
  for (int i = 1; i <= kGrowFrames; ++i) {
    if (serial != drawSerial_ || !line) co_return;
    // Growth is quick at first and slows towards the end: halfway, at frame 15, the line already
    // has 71 percent of its length, and at frame 30 all of it.
    line->sizeDelta = {length * std::sin(static_cast<float>(i) * kPi / 2 / kGrowFrames), line->sizeDelta.y};
    co_await sb::WaitForNextFrame{};
  }
  if (serial != drawSerial_) co_return;
  if (showPoint && dot) dot->SetActive(true);
  if (label) label->SetActive(true);
}

sb::Routine DrawGraph::RotateCamera(int dir) {
  // The camera turns about 95 degrees, and the drum of players slides out to the left (and back again).
  const int step = static_cast<int>(static_cast<float>(dir) * W() * -40 / 1000);  // truncated: out and back cancel
  // Camera and drum are held by references that are tested in each frame, since either can
  // disappear during the turn.
  sb::GameObjectRef cam = Ref::cam ? Ref::cam : sb::GameObjectRef();
  TouchControlPlayerSelect* tc = Ref::touchControl();
  sb::GameObjectRef pickers = tc ? tc->pickers : sb::GameObjectRef();
  sb::Handle<sb::Image> backdrop;
  if (root)
    if (sb::Transform* b = root->transform().Find("GraphBackdrop")) backdrop = b->gameObject()->GetComponent<sb::Image>();
  for (int i = 0; i < 30; ++i) {
    // Half a sine wave, so the movement starts and ends softly. Its 30 values add up to about
    // 19.08, and 5 degrees times that is the 95 degrees; another number of frames would change the
    // angle.
    const float s = std::sin(static_cast<float>(i) * kPi / 30);
    if (cam) cam->transform().Rotate(sb::Vector3{0, 1, 0}, static_cast<float>(dir) * 5 * s, sb::Transform::Space::World);
    if (pickers)
      if (sb::RectTransform* r = Rt(pickers.get())) {
        const Vector2 a = r->anchoredPosition();
        // Each step is cut to whole pixels towards zero, which gives the same amounts for both
        // directions, so the drum comes back exactly to its place.
        r->SetAnchoredPosition({a.x + static_cast<float>(static_cast<int>(s * static_cast<float>(step))), a.y});
      }
    if (backdrop) {
      const float k = static_cast<float>(i + 1) / 30;
      // Opening ends at 0.55 and closing at 0, because k reaches exactly 1 in the last frame.
      backdrop->color.a = 0.55f * (dir > 0 ? k : 1 - k);
    }
    co_await sb::WaitForNextFrame{};
  }
  // Clearing up waits until the turn back is over, so the table does not vanish at the press.
  // Clearing closing_ comes last and lets the button open the view again.
  if (dir < 0) {
    if (tParent) {
      graphDestroyed = true;
      sb::Destroy(tParent.get());
    }
    if (root) root->SetActive(false);
    if (TouchControlPlayerSelect* t = Ref::touchControl()) t->graphShown = false;
    closing_ = false;
  }
}

sb::Routine DrawGraph::DestroyTable() {
  finishedDrawing = false;
  // Lines of the old table stop growing at once, before it starts to slide.
  ++drawSerial_;
  // The table slides away downwards before the next one is drawn.
  for (int i = 0; i < 30; ++i) {
    if (sb::RectTransform* t = Table()) {
      const Vector2 a = t->anchoredPosition();
      // The steps add up to about 0.86 of the screen height, enough to carry the table's top edge,
      // at 0.84, below the screen.
      t->SetAnchoredPosition({a.x, a.y - 9 * std::sin(static_cast<float>(i) * kPi / 30) * H() / 200});
    }
    co_await sb::WaitForNextFrame{};
  }
  graphDestroyed = true;
  if (tParent) sb::Destroy(tParent.get());
  // The view may have been closed during the slide; then nothing new is drawn.
  if (graphView) LaunchDrawing();
}

sb::Routine DrawGraph::DelayButtonFunction() {
  sb::Handle<sb::Button> b = graphButton ? graphButton->GetComponent<sb::Button>() : nullptr;
  // Covers the time of the turn back; the button is looked at again after the wait, as it may be
  // gone by then.
  if (b) b->interactable = false;
  co_await sb::WaitForSeconds{1.0f};
  if (b) b->interactable = true;
}

// ---- tags and headings ----

void DrawGraph::DestroyTags() {
  if (!view) return;
  // Collected first and destroyed afterwards, so the list of children is not changed while it is
  // being walked.
  std::vector<GameObject*> doomed;
  for (GameObject* c : view->transform().children())
    if (c->name.rfind("Heading", 0) == 0 || c->name.rfind("pTag", 0) == 0 || c->name == "TagNames") doomed.push_back(c);
  for (GameObject* c : doomed) sb::Destroy(c);
}

void DrawGraph::CreateTag(const std::string& playerName, int index, int count) {
  if (!view || !graphView) return;
  const float w = W(), h = H();
  const std::string shown = graph::TagName(graph::ShownName(playerName), w, h);
  // The column fits every player: ten at the usual step, more closer together (a class of 30 still fits).
  const float step = std::min(0.1f, 0.84f / static_cast<float>(std::max(1, count)));
  const float r = w / h - 1.3666667f;
  float left = r > 0 ? 0.03f : 0.01f;
  if (w < 1024) left -= 0.02f;
  const bool chosen = drawMode == 1 && index == playerID;
  float width = 0.02f * r + 0.25f;
  if (!chosen) width *= 0.85f;
  // Tags go downwards from 0.93 of the screen height. Eight players keep the step of 0.1; thirty
  // get 0.028, and the last of them stands at 0.93 - 29 * 0.028, about 0.12.
  const float low = 0.93f - step * static_cast<float>(index);
  GameObject* tag = El("pTag: " + playerName, view.get());
  Rt(tag)->Stretch({0, 0}, {0, 0}, {left, low}, {left + width, low + step * 0.9f});
  Color face = kTagLight, text = Color{0.5f, 0.5f, 0.5f, 1};
  if (drawMode == 0) {
    // When there are more players than colours, the remaining ones share the last colour.
    face = colors[std::min<size_t>(index, colors.size() - 1)];
    text = Luminance(face) > 0.5f ? kDarkText : Color::white();
  } else if (chosen) {
    face = kHeadingBlue;
    text = Color::white();
  }
  auto* img = tag->AddComponent<sb::Image>();
  img->color = face;
  img->cornerRadius = step * 0.9f * h * 0.3f;
  img->raycastTarget = true;
  // The text is limited both by the screen and by the tag's height: at 1080 high, eight players
  // get 38 pixels and thirty get 16. The chosen player's name is 3 larger.
  const int px = static_cast<int>(std::min(h / 28, step * 0.9f * h * 0.62f)) + (chosen ? 3 : 0);
  // The name stands in the names' layer above every tag (so the tags' faces are drawn together, then the names),
  // over its tag, once the tag has grown.
  GameObject* layer = nullptr;
  if (sb::Transform* l = view->transform().Find("TagNames")) layer = l->gameObject();
  if (!layer) {
    // The first tag makes the layer and the following ones find it by name.
    layer = El("TagNames", view.get());
    Rt(layer)->Stretch();
  }
  GameObject* label = El("NameText: " + playerName, layer);
  Rt(label)->Stretch({h * 0.01f, 0}, {-h * 0.01f, 0}, {left, low}, {left + width, low + step * 0.9f});
  Label(label, "  " + shown, px, text, chosen ? sb::TextAnchor::MiddleCenter : sb::TextAnchor::MiddleLeft);
  label->SetActive(false);
  tag->AddComponent<sb::PointerHandler>();
  auto* b = tag->AddComponent<PlayerTagBehaviour>();
  b->graph = this;
  // It grows out from the left edge.
  tag->transform().SetLocalScale({0.05f, 1, 1});
  // The references are passed as parameters, not captured: a routine keeps its parameters across
  // waits, while captures would be lost with the temporary lambda.
  StartRoutine([](sb::GameObjectRef t, sb::GameObjectRef name) -> sb::Routine {
    for (int i = 1; i <= 20; ++i) {
      if (!t) co_return;
      t->transform().SetLocalScale({static_cast<float>(i) / 20, 1, 1});
      co_await sb::WaitForNextFrame{};
    }
    if (name) name->SetActive(true);
  }(tag, label));
  // The player already shown has nothing to offer by a tap, so that tag does not pulse;
  // CreateBanner treats the shown heading the same way.
  if (!chosen) StartRoutine(Interaction(tag, false));
}

void DrawGraph::CreateBanner() {
  if (!graphView || !view) return;
  DestroyTags();
  const float w = W(), h = H();
  const float a = (w / h - 1.3333334f) * 0.04f / 0.2667f;
  // A heading is 0.2 of the screen height tall, and this width makes it square in pixels. At 4:3
  // it is 0.15 of the width, at 16:9 0.1125.
  const float width = h / w * 0.2f;
  float step = 0.23f - a;
  // On a narrow screen the headings move closer together so the last one stays clear of the home button.
  if (graphButton)
    if (sb::RectTransform* b = Rt(graphButton.get())) {
      const float limit = (b->GetScreenRect().x - 0.01f * w) / w;
      const float start = a + 0.305f;
      // The last heading ends at start + 2 * step + width. At 4:3 that is 0.305 + 0.46 + 0.15 =
      // 0.915; with a limit of 0.85 the step shrinks from 0.23 to 0.1975. It stays at least 1.04
      // widths, so headings do not overlap.
      if (start + 2 * step + width > limit) step = std::max(width * 1.04f, (limit - width - start) / 2);
    }
  for (int i = 0; i < graph::kTypes; ++i) {
    static const char* kNames[graph::kTypes] = {"Heading_CopyModel", "Heading_Symmetry", "Heading_RemovePieces"};
    GameObject* head = El(kNames[i], view.get());
    const float x0 = a + 0.305f + step * static_cast<float>(i);
    Rt(head)->Stretch({0, 0}, {0, 0}, {x0, 0.01f}, {x0 + width, 0.21000001f});
    const bool shown = drawMode == 0 && i == mode;
    auto* face = head->AddComponent<sb::Image>();
    face->color = drawMode == 1 ? colors[i] : shown ? kHeadingBlue : Color{0, 0.5411765f, 1, 0.55f};
    face->cornerRadius = h * 0.04f;
    GameObject* pic = El("Picture", head);
    Rt(pic)->Stretch({h * 0.025f, h * 0.025f}, {-h * 0.025f, -h * 0.025f});
    auto* img = pic->AddComponent<sb::Image>();
    img->sprite = i < static_cast<int>(modeImages.size()) ? modeImages[i] : nullptr;
    img->preserveAspect = true;
    img->raycastTarget = false;
    if (drawMode == 0 && !shown) img->color = {1, 1, 1, 0.35f};
    head->AddComponent<sb::PointerHandler>();
    auto* b = head->AddComponent<PlayerTagBehaviour>();
    b->graph = this;
    if (!shown) StartRoutine(Interaction(head, true));
  }
}

sb::Routine DrawGraph::Interaction(sb::GameObjectRef tag, bool heading) {
  // The tags and headings are made before the drawing is laid out, so the pulses hold back until
  // then.
  co_await sb::WaitUntil{[this] { return finishedDrawing; }};
  if (heading) co_await sb::WaitForSeconds{1.0f};
  // Two soft pulses now and then say "you can tap me".
  while (tag) {
    // While another table is being prepared the pulse is skipped, but the routine lives on; it
    // ends when its tag is destroyed.
    if (finishedDrawing) {
      for (int pulse = 0; pulse < 2; ++pulse)
        for (int i = 1; i <= 15; ++i) {
          if (!tag) co_return;
          const float b = 0.04f * std::sin(2 * kPi * static_cast<float>(i) / 15);
          const sb::Vector3 s = tag->transform().localScale();
          // A heading swells and shrinks by 4 percent both ways. A player tag changes by 2 percent
          // in height alone and keeps its current width.
          tag->transform().SetLocalScale({heading ? 1 + b : s.x, 1 + b * (heading ? 1.0f : 0.5f), 1});
          co_await sb::WaitForNextFrame{};
        }
      if (tag) tag->transform().SetLocalScale({1, 1, 1});
    }
    co_await sb::WaitForSeconds{3.0f};
  }
}

// ---- the information panel ----

namespace {

// Searches the whole tree below and including root for a text whose object name starts with
// prefix. The name alone is not enough: an object without a text is passed over and its children
// are still searched.
sb::Text* ChildText(GameObject* root, const std::string& prefix) {
  if (!root) return nullptr;
  std::vector<GameObject*> todo{root};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    if (o->name.rfind(prefix, 0) == 0)
      if (auto* t = o->GetComponent<sb::Text>()) return t;
    for (GameObject* c : o->transform().children()) todo.push_back(c);
  }
  return nullptr;
}

GameObject* Child(GameObject* root, const std::string& prefix) {
  if (!root) return nullptr;
  std::vector<GameObject*> todo{root};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    // Unlike ChildText, root itself does not count, and the object needs no particular component.
    if (o != root && o->name.rfind(prefix, 0) == 0) return o;
    for (GameObject* c : o->transform().children()) todo.push_back(c);
  }
  return nullptr;
}

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
  // The search goes on behind the inserted text, so a name that itself contains the placeholder is
  // not replaced again without end. The text to replace must not be empty.
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
}

}  // namespace

// Fills the panel for the current player or type and may run while it is hidden, as DrawFunction
// does for each new table. infoOverflows is left behind for the arrow in InfoBannerAnimation.
void DrawGraph::ToggleInfoText() {
  if (!infoPanel) return;
  sb::Text* heading = ChildText(infoPanel.get(), "Heading");
  sb::Text* body = ChildText(infoPanel.get(), "BodyText");
  const float h = H();
  std::string head, text;
  if (drawMode == 1 && !names.empty()) {
    const std::string n = graph::ShownName(names[std::clamp(playerID, 0, static_cast<int>(names.size()) - 1)]);
    head = n;
    text = lang::TextIn("graph.info.player", language);
    ReplaceAll(text, "{name}", n);
  } else {
    static const char* kRoles[graph::kTypes] = {"graph.info.building", "graph.info.symmetry", "graph.info.deconstruction"};
    head = TypeName(mode, language);
    text = lang::TextIn(kRoles[std::clamp(mode, 0, graph::kTypes - 1)], language);
  }
  if (heading) {
    heading->text = head;
    heading->fontSize = static_cast<int>(h / 20);
  }
  if (body) {
    body->text = text;
    // The panel is sized to its text: the body takes the largest size (from a thirtieth of the screen's height down
    // to a forty-fourth) at which it fits, and a text that fits at none of them scrolls, in a box as tall as it is.
    GameObject* content = Child(infoPanel.get(), "Content");
    GameObject* scroll = Child(infoPanel.get(), "ScrollSyst");
    sb::text::Font* f = sb::text::Font::Default();
    int px = static_cast<int>(h / 30);
    float textH = h * 0.5f;
    if (content && scroll && f) {
      const float wrap = std::max(1.0f, Rt(scroll)->size().x);
      const float room = Rt(scroll)->size().y;
      sb::TextStyle st;
      st.wrap = true;
      st.bold = body->bold;
      for (;; --px) {
        st.fontSizePx = px;
        textH = f->Measure(text, st, wrap).y;
        // Tries one pixel less at a time: at a height of 1080 from 36 down to 24. The lower bound
        // ends the loop even when the text still does not fit.
        if (textH <= room || px <= static_cast<int>(h / 44)) break;
      }
      sb::RectTransform* c = Rt(content);
      // The content is at least as tall as the visible box, so a short text does not leave it
      // smaller than its frame.
      c->sizeDelta = {c->sizeDelta.x, std::ceil(std::max(textH, room))};
      infoOverflows = textH > room;
      if (infoMore) infoMore->SetActive(infoOverflows);
      // Starts the text at its top, where a former text may have been left scrolled down.
      if (auto* sr = scroll->GetComponent<sb::ScrollRect>()) sr->SetVerticalNormalizedPosition(1);
    }
    body->fontSize = px;
  }
  if (GameObject* flag = Child(infoPanel.get(), "GraphInfoLanguage"))
    if (auto* img = flag->GetComponent<sb::Image>())
      if (language >= 1 && language <= static_cast<int>(flags.size())) img->sprite = flags[language - 1];
}

void DrawGraph::ToggleLanguage() {
  Select(0);
  // The cycle is limited to languages that have a flag, and to at least 1 so that the remainder
  // below is defined. With three, it runs 1, 2, 3 and back to 1.
  const int count = std::max(1, std::min(lang::Count(), static_cast<int>(flags.size())));
  language = language % count + 1;
  // The panel changes at once; the table's own titles take the new language at the next drawing.
  ToggleInfoText();
}

bool DrawGraph::InfoShown() const { return infoPanel && infoPanel->activeSelf(); }

void DrawGraph::PressInfoButton() {
  if (infoAnimating_ || !graphView) return;  // a double press is one press
  StartRoutine(InfoBannerAnimation(false));
}

sb::Routine DrawGraph::InfoBannerAnimation(bool turning) {
  infoAnimating_ = true;
  if (turning) co_await sb::WaitForSeconds{2.0f};
  Select(0);
  if (!graphView || !infoPanel) {
    if (infoPanel) infoPanel->SetActive(false);
    infoAnimating_ = false;
    co_return;
  }
  // Whether to open or close is read from the panel itself, after the wait, so it fits the state
  // at that moment.
  const bool closing = infoPanel->activeSelf();
  sb::RectTransform* r = Rt(infoPanel.get());
  // The panel unfolds from its upper right corner: its scale grows from there.
  r->pivot = {1, 1};
  sb::Image* cover = coverPanel ? coverPanel->GetComponent<sb::Image>() : nullptr;
  if (!closing) {
    infoPanel->SetActive(true);
    if (coverPanel) coverPanel->SetActive(true);
  }
  for (int i = 1; i <= 20; ++i) {
    if (!infoPanel) {
      infoAnimating_ = false;
      co_return;
    }
    const float s = std::sin(static_cast<float>(i) * kPi / 2 / 20);
    const float k = closing ? 1 - s : s;
    // Held at 0.02 or more, so the scale does not reach zero at the end of closing.
    infoPanel->transform().SetLocalScale({std::max(0.02f, k), std::max(0.02f, k), 1});
    if (cover) cover->color = {0, 0, 0, 0.6f * k};
    co_await sb::WaitForNextFrame{};
  }
  if (infoPanel) {
    // Back to full scale even when closing, before the panel is hidden.
    infoPanel->transform().SetLocalScale({1, 1, 1});
    if (closing) infoPanel->SetActive(false);
  }
  if (closing && coverPanel) coverPanel->SetActive(false);
  // Cleared before the loop below, which runs as long as the panel is open; otherwise
  // PressInfoButton could not close it.
  infoAnimating_ = false;
  // While the panel is up, the arrow at its foot shows as long as the text goes on below.
  sb::ScrollRect* scroll = nullptr;
  if (GameObject* s = Child(infoPanel.get(), "ScrollSyst")) scroll = s->GetComponent<sb::ScrollRect>();
  sb::Handle<sb::ScrollRect> sr = scroll;
  while (!closing && infoPanel && infoPanel->activeSelf() && sr) {
    // The scroll position runs from 1 at the top to 0 at the bottom, so the arrow goes out in the
    // last 2 percent.
    if (infoMore) infoMore->SetActive(infoOverflows && sr->verticalNormalizedPosition() > 0.02f);
    co_await sb::WaitForNextFrame{};
  }
}

// ---- export ----

void DrawGraph::PressExportButton() {
  Select(0);
  std::string folder = exportFolder.empty() ? progress_export::DefaultFolder() : exportFolder;
  // The export is carried out even when there is no message object to report it.
  const progress_export::Result res = progress_export::ExportAll(dataFolder, folder, language);
  if (!exportMessage) return;
  exportMessage->SetActive(true);
  if (auto* t = exportMessage->GetComponentInChildren<sb::Text>()) {
    std::string m = lang::TextIn(res.ok ? "graph.export.done" : "graph.export.failed", language);
    // The text names the folder the export reports, or the requested one when it reports none.
    ReplaceAll(m, "{folder}", res.folder.empty() ? folder : res.folder);
    t->text = m;
  }
}
