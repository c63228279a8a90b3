// What the painter asks Draw2D to draw: every active element in draw order, tinted, filled, scaled, clipped.
#include <sstream>

#include "UiFixture.hpp"
#include "platform/render/Texture.hpp"

using namespace sb;
using uitest::UiFixture;

namespace {

// Writes each call as one line, rounded to whole pixels.
class RecordingDraw : public Draw2D {
 public:
  // Stands in for a 1280 by 720 screen, so its centre is 640,360; the positions expected in the
  // tests below are worked out from that point.
  RecordingDraw() {
    width_ = 1280;
    height_ = 720;
  }
  std::vector<std::string> lines;

  // std::lround rounds halves away from zero, so an edge at 322.5 is written as 323. Position
  // comes first, then size.
  static std::string R(const Rect& r) {
    std::ostringstream s;
    s << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.width) << "x" << std::lround(r.height);
    return s.str();
  }
  // Channels go out in the stream's default format, which drops trailing zeros: 0.5f is written as
  // 0.5 and 1 as 1.
  static std::string C(Color c) {
    std::ostringstream s;
    s << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
    return s.str();
  }
  // The unnamed rectangle and vector are not recorded, so a test cannot notice a change in them.
  // The turn is added only when it is not zero, which keeps the lines of upright elements short.
  void Quad(const Rect& r, Color color, const Texture* texture, Rect, float degrees, Vector2) override {
    lines.push_back("quad " + R(r) + " " + C(color) + (texture ? " picture" : "") +
                    (degrees != 0 ? " turned " + std::to_string(std::lround(degrees)) : ""));
  }
  void RoundedQuad(const Rect& r, float radius, Color color) override {
    lines.push_back("rounded " + R(r) + " r" + std::to_string(std::lround(radius)) + " " + C(color));
  }
  // The fill is written unrounded and the origin as its enum number, so reordering FillOrigin
  // would change the expected line. Colour and texture are left out.
  void RadialQuad(const Rect& r, Color, const Texture*, float fill, FillOrigin origin, bool clockwise, float,
                  Vector2) override {
    std::ostringstream s;
    s << "radial " << R(r) << " fill " << fill << " from " << static_cast<int>(origin) << (clockwise ? " cw" : " ccw");
    lines.push_back(s.str());
  }
  void Text(std::string_view utf8, const Rect& r, const TextStyle& style, float) override {
    lines.push_back("text '" + std::string(utf8) + "' " + R(r) + " " + std::to_string(style.fontSizePx) + "px");
  }
  // Half the font size for each byte, not each letter: "Hyvä!" takes six bytes in UTF-8, so at 60
  // px it measures 180 by 60. This keeps the tests free of real font metrics.
  Vector2 MeasureText(std::string_view utf8, const TextStyle& style, float) override {
    return {0.5f * style.fontSizePx * static_cast<float>(utf8.size()), static_cast<float>(style.fontSizePx)};
  }
  // Clips are only noted, and quads inside them keep their full size in the record.
  void PushClip(const Rect& r) override { lines.push_back("clip " + R(r)); }
  void PopClip() override { lines.push_back("unclip"); }
};

using UiPaint = UiFixture;

TEST_F(UiPaint, ElementsAreDrawnInHierarchyOrderWithTheirLook) {
  auto* panel = Box("panel", nullptr, {0, 0}, {400, 200});
  panel->GetComponent<Image>()->color = {0, 0, 1, 1};
  panel->GetComponent<Image>()->cornerRadius = 16;
  auto* ring = Box("ring", panel, {-100, 0}, {80, 80});
  auto* img = ring->GetComponent<Image>();
  img->type = Image::Type::Filled;
  img->fillAmount = 0.4f;
  img->fillOrigin = FillOrigin::Top;
  img->fillClockwise = false;
  auto* label = CreateUiObject("label", panel);
  RT(label)->sizeDelta = {200, 50};
  auto* text = label->AddComponent<Text>();
  text->text = "Hyvä!";
  text->fontSize = 40;
  // The scale shows up in both the rectangle and the font: 200x50 becomes 300x75 and 40 px becomes
  // 60. The lower edge, 360 - 37.5 = 322.5, is written as 323.
  label->transform().SetLocalScale({1.5f, 1.5f, 1});  // a pulse makes the text larger
  Box("hidden", panel, {0, 0}, {10, 10})->SetActive(false);
  // This element stays active, unlike "hidden", yet it too must leave no line in the record.
  Box("clear", panel, {0, 0}, {10, 10})->GetComponent<Image>()->color = Color::clear();
  int clicks = 0;
  auto* button = ButtonAt("ok", {150, 0}, {60, 60}, &clicks, panel);
  button->interactable = false;
  button->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
  h.Step();  // colours follow the button's state after the frame's event handling

  RecordingDraw d;
  Ui::Paint(d);
  // The whole list is compared, so an extra, missing or reordered call fails as well. The panel
  // starts at 640 - 200 = 440 and 360 - 100 = 260, the ring at 640 - 100 - 40 = 500 and 360 - 40 =
  // 320.
  EXPECT_EQ(d.lines, (std::vector<std::string>{
                         "rounded 440,260 400x200 r16 rgba(0,0,1,1)",
                         "radial 500,320 80x80 fill 0.4 from 2 ccw",
                         "text 'Hyvä!' 490,323 300x75 60px",
                         "quad 760,330 60x60 rgba(0.5,0.5,0.5,0.5)",
                     }));
}

TEST_F(UiPaint, CanvasesPaintInOrderAndScrollContentIsClippedToItsView) {
  // Made before the 3D canvas but sorted highest of the two, so its 10x10 box has to come last in
  // the record.
  auto* top = CreateCanvas("Popup", Canvas::RenderMode::Overlay, 2);
  Box("popup", top, {0, 0}, {10, 10});
  auto* view = Box("view", nullptr, {0, 0}, {100, 100});
  // Three times as high as the view, reaching down to 360 - 150 = 210. The view's own picture is
  // drawn before the clip begins, and only its content falls between "clip" and "unclip".
  auto* content = Box("content", view, {0, 0}, {100, 300});
  view->AddComponent<ScrollRect>()->content.Reset(RT(content));
  auto* cubes = CreateCanvas("3DCanvas", Canvas::RenderMode::PixelSpace3D, 1);
  Box("item", cubes, {0, 0}, {20, 20});

  RecordingDraw all;
  Ui::Paint(all);
  EXPECT_EQ(all.lines, (std::vector<std::string>{
                           "quad 630,350 20x20 rgba(1,1,1,1)",  // the 3D canvas lies under the flat ones
                           "quad 590,310 100x100 rgba(1,1,1,1)",
                           "clip 590,310 100x100",
                           "quad 590,210 100x300 rgba(1,1,1,1)",
                           "unclip",
                           "quad 635,355 10x10 rgba(1,1,1,1)",
                       }));
  RecordingDraw only3D;
  // Asking for one render mode must leave out the flat canvases altogether, clip calls included.
  Ui::PaintCanvases(only3D, Canvas::RenderMode::PixelSpace3D);
  EXPECT_EQ(only3D.lines, (std::vector<std::string>{"quad 630,350 20x20 rgba(1,1,1,1)"}));
}

TEST_F(UiPaint, APictureKeepsItsShapeWhenAskedAndTurnsWithItsElement) {
  auto flag = Sprite::Create(Texture::Solid(60, 30, Color::white()));  // twice as wide as high
  auto* go = Box("flag", nullptr, {0, 0}, {100, 100});
  auto* img = go->GetComponent<Image>();
  img->sprite = flag;
  // The 2:1 picture fills the 100 px width and gets 100 * 30 / 60 = 50 px of height, centred in
  // the box: it starts at 360 - 25 = 335.
  img->preserveAspect = true;
  RecordingDraw d;
  Ui::Paint(d);
  // Both paints go to the same recorder, so the list holds the upright line and then the turned
  // one. The rectangle stays the same because the turn is passed to Quad as a separate angle.
  go->transform().SetLocalEulerAngles({0, 0, 30});
  Ui::Paint(d);
  EXPECT_EQ(d.lines, (std::vector<std::string>{"quad 590,335 100x50 rgba(1,1,1,1) picture",
                                               "quad 590,335 100x50 rgba(1,1,1,1) picture turned 30"}));
}

}  // namespace
