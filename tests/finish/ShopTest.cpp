// The block-style store after a completed world, played through the harness: items bought with two taps (once,
// whatever the fingers do), refused when the balance cannot pay, the bought colour on the next level's blocks,
// the columns following the finger at any frame rate, and the medal of the world on the medal panel.
#include <algorithm>
#include <cmath>

#include "FinishFixture.hpp"
#include "core/PiecesList.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioTesting.hpp"
#include "progress/PlayPathUI.hpp"
#include "rewards/AchievementSystem.hpp"
#include "rewards/ShopBehaviour.hpp"
#include "rewards/ShopCatalogue.hpp"
#include "rewards/ShopPickerBehaviour.hpp"
#include "rewards/ShopScrollBehaviour.hpp"

namespace finish {
namespace {

ShopBehaviour* Shop() { return Data::scriptObject->GetComponent<ShopBehaviour>(); }
ShopScrollBehaviour* Scroll() { return Data::scriptObject->GetComponent<ShopScrollBehaviour>(); }
PlayPathUI* Path() { return Data::scriptObject->GetComponent<PlayPathUI>(); }

// Plays the last level of the world in `history` and goes on until the store is open and its items have grown in.
void OpenStore(Finish& g, const std::string& history = "0_9") {
  g.Play();
  g.Win();  // a first win: the skill file holds a player's first styles from here on
  sb::File::WriteAllLines(g.HistoryPath(), {history});
  sb::SceneManager::LoadScene(1);
  ASSERT_TRUE(g.NextScene());
  ASSERT_TRUE(Path()->playAnimation);
  g.Win();
  ASSERT_TRUE(g.Press("NextButton"));
  ASSERT_TRUE(g.h.StepUntil([] { return sb::LogRing::ContainsSubstring("Shop: open"); }, 1500));
  g.h.Step(90);
}

// The balance the store shows and keeps is set to `stars` (as if earned), saved, and the store drawn again.
void SetBalance(Finish& g, int stars) {
  Data::pI->Stars = stars;
  Data::pI->InventorySave();
  Shop()->ReDrawStore();
  g.h.Step(90);
}

std::vector<int32_t> SavedInventory(const Finish& g) {
  std::vector<int32_t> out;
  for (int32_t c : g.Saved().inventory) {
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

int CountOf(const std::vector<int32_t>& v, int32_t code) { return static_cast<int>(std::count(v.begin(), v.end(), code)); }

sb::Color BlockColour() {
  auto* list = Data::pieceHolder->GetComponent<PiecesList>();
  return list->Pieces[2]->GetComponentInChildren<sb::Renderer>(true)->sharedMaterial->color();
}

TEST(Shop, TwoTapsBuyAStyleOnceAndSkillDatKeepsIt) {
  Finish g;
  OpenStore(g);
  SetBalance(g, 45);
  ASSERT_TRUE(Finish::Shown("ShopItem_0_1"));
  ASSERT_TRUE(g.Press("ShopItem_0_1"));  // the first tap only chooses it
  g.h.Step(10);
  EXPECT_EQ(Data::pI->Stars, 45);
  EXPECT_TRUE(sb::UiTesting::Find("ShopItem_0_1")->GetComponent<ShopPickerBehaviour>()->chosen);
  ASSERT_TRUE(g.Press("ShopItem_0_1"));
  g.h.Step(5);
  EXPECT_EQ(Data::pI->Stars, 25);
  EXPECT_EQ(Finish::Balance(), "25");
  EXPECT_EQ(g.Saved().stars, 25);
  const std::vector<int32_t> inv = SavedInventory(g);
  EXPECT_EQ(CountOf(inv, shop::Code(2, 0, 1)), 1);
  EXPECT_EQ(CountOf(inv, shop::Code(1, 0, 0)), 1);  // the old colour is kept, no longer in use
  EXPECT_EQ(CountOf(inv, shop::Code(2, 0, 0)), 0);
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Block style: colour 1, texture 0, surface 0"));
  // Drawn again: the colour is in use, and a third tap on it does nothing.
  g.h.Step(90);
  ASSERT_TRUE(g.Press("ShopItem_0_1"));
  g.h.Step(10);
  EXPECT_EQ(Data::pI->Stars, 25);
  EXPECT_EQ(SavedInventory(g), inv);
  // The blocks have faded to the new colour.
  EXPECT_EQ(BlockColour(), shop::Colours()[1]);
}

TEST(Shop, TwoFingersAndADoublePressBuyOnce) {
  Finish g(/*touch=*/true);
  OpenStore(g);
  SetBalance(g, 200);
  ASSERT_TRUE(g.Press("ShopItem_1_3"));  // chosen
  g.h.Step(5);
  const sb::Vector2 c = sb::UiTesting::CenterOf(sb::UiTesting::Find("ShopItem_1_3"));
  // Two fingers at once on the chosen item.
  g.h.input().TouchDown(0, c);
  g.h.input().TouchDown(1, c + sb::Vector2{8, 0});
  g.h.Step();
  g.h.input().TouchUp(0, c);
  g.h.input().TouchUp(1, c + sb::Vector2{8, 0});
  g.h.Step();
  // And a quick second press while the store is being drawn again.
  g.h.TouchTap(0, c);
  g.h.Step(90);
  const int price = shop::StylePrice(3, static_cast<int>(Shop()->textures.size()));
  EXPECT_EQ(Data::pI->Stars, 200 - price);
  EXPECT_EQ(g.Saved().stars, 200 - price);
  EXPECT_EQ(CountOf(SavedInventory(g), shop::Code(2, 1, 3)), 1);
  EXPECT_EQ(CountOf(SavedInventory(g), shop::Code(1, 1, 3)), 0);
}

TEST(Shop, AStyleTheBalanceCannotPayIsRefusedWithAShake) {
  Finish g;
  OpenStore(g);
  SetBalance(g, 30);
  const std::vector<int32_t> before = SavedInventory(g);
  sb::AudioTesting::Clear();
  sb::GameObject* item = sb::UiTesting::Find("ShopItem_0_13");  // 100 stars
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(sb::UiTesting::Find("ShopItem_0_13")->transform().Find("Lock")->gameObject()->activeSelf());
  // Scroll the column until the item is on the screen, then tap it twice.
  g.h.Drag({0.12f * sb::Screen::width(), 0.2f * sb::Screen::height()},
           {0.12f * sb::Screen::width(), 0.95f * sb::Screen::height()}, 20);
  g.h.Step(120);
  const sb::Vector2 was = item->GetComponent<sb::RectTransform>()->anchorMin;
  ASSERT_TRUE(g.Press("ShopItem_0_13"));
  g.h.Step(3);
  EXPECT_NE(item->GetComponent<sb::RectTransform>()->anchorMin, was);  // it shakes
  g.h.Step(40);
  EXPECT_EQ(item->GetComponent<sb::RectTransform>()->anchorMin, was);  // and comes back to rest
  ASSERT_TRUE(g.Press("ShopItem_0_13"));
  g.h.Step(40);
  EXPECT_EQ(Data::pI->Stars, 30);
  EXPECT_EQ(SavedInventory(g), before);
  EXPECT_FALSE(item->GetComponent<ShopPickerBehaviour>()->chosen);
  EXPECT_GE(sb::AudioTesting::Count("cannot_afford"), 2);
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("stars for item 1013, balance 30: not enough"));
}

TEST(Shop, TheBoughtColourIsOnTheNextLevelsBlocks) {
  Finish g;
  OpenStore(g);
  SetBalance(g, 80);
  ASSERT_TRUE(g.Press("ShopItem_0_4"));
  g.h.Step(5);
  ASSERT_TRUE(g.Press("ShopItem_0_4"));
  g.h.Step(90);
  sb::LogRing::Clear();
  ASSERT_TRUE(g.Press("ShopProceedButton"));
  ASSERT_TRUE(g.NextScene(900));
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Block style: colour 4, texture 0, surface 0"));
  EXPECT_EQ(BlockColour(), shop::Colours()[4]);
  EXPECT_EQ(Data::pI->Stars, 20);
  // A block placed now wears it.
  g.RightActions(1);
  bool found = false;
  for (sb::GameObject* o : Finish::Objects("ModelPiece"))
    if (auto* r = o->GetComponentInChildren<sb::Renderer>()) {
      found = true;
      EXPECT_EQ(r->sharedMaterial->color(), shop::Colours()[4]);
    }
  EXPECT_TRUE(found);
}

// The colour column followed by a finger dragged 300 pixels up over 30 frames, at a given time per frame.
float DraggedBy(float timeScale) {
  Finish g(/*touch=*/true);
  OpenStore(g);
  sb::Time::SetTimeScale(timeScale);
  ShopScrollBehaviour* s = Scroll();
  const float x = 0.12f * sb::Screen::width(), y = 0.3f * sb::Screen::height();
  // Pressed, held still past the drag's start, then moved: the column follows from the moment it moves.
  g.h.input().TouchDown(0, {x, y});
  g.h.Step(61);
  for (int i = 1; i <= 30; ++i) {
    g.h.input().TouchMove(0, {x, y + 10.0f * static_cast<float>(i)});
    g.h.Step();
  }
  const float followed = s->pos[0];
  g.h.input().TouchUp(0, {x, y + 300});
  g.h.Step();
  sb::Time::SetTimeScale(1);
  return followed;
}

TEST(ShopScroll, TheColumnFollowsTheFingerAlikeAt30_60And120FramesASecond) {
  for (float scale : {2.0f, 1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    EXPECT_FLOAT_EQ(DraggedBy(scale), 300.0f);
  }
}

TEST(ShopScroll, ShortColumnsStayAndNoFrameTimeMovesNothing) {
  Finish g;
  OpenStore(g);
  ShopScrollBehaviour* s = Scroll();
  // 1280 x 720 is wide: a column of 15 colours scrolls, at most 0.6 x (0.125 + 0.17) x H x 11.
  EXPECT_NEAR(s->upperLimit[0], 0.6f * (0.125f + 0.17f) * 720 * 11, 0.01f);
  // A column of four would not scroll.
  Shop()->itemSize[1] = 4;
  s->GatherPickers();
  EXPECT_EQ(s->upperLimit[1], 0);
  EXPECT_EQ(s->MoveColumn(1, 50), 0);
  // A frame of no time: the finger's move is followed, the roll after it moves nothing and nothing turns NaN.
  sb::Time::SetTimeScale(0);
  const float x = 0.12f * sb::Screen::width(), y = 0.3f * sb::Screen::height();
  g.h.Drag({x, y}, {x, y + 200}, 10);
  g.h.Step(30);
  EXPECT_TRUE(std::isfinite(s->pos[0]));
  const float at = s->pos[0];
  g.h.Step(30);
  EXPECT_EQ(s->pos[0], at);
  sb::Time::SetTimeScale(1);
  // A flick rolls on, slows and stops within the column's ends.
  g.h.Drag({x, y}, {x, y + 400}, 6);
  g.h.Step(240);
  EXPECT_GE(s->pos[0], 0);
  EXPECT_LE(s->pos[0], s->upperLimit[0]);
  for (auto& item : s->items[0]) EXPECT_TRUE(std::isfinite(item->transform().position().y));
}

TEST(Medals, TheWorldsMedalIsOnThePanelAndASecondRoundTurnsItSilver) {
  Finish g;
  OpenStore(g, "2_9");
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Medal: planet 3 awarded"));
  ASSERT_TRUE(g.Press("AchievementsButton"));
  g.h.Step(5);
  // World 3 reached on the first lap: medals 0..3 shown with plain stars, the rest locked.
  ASSERT_NE(sb::UiTesting::Find("Achievement_0_3"), nullptr);
  EXPECT_EQ(sb::UiTesting::Find("Achievement_1_0_Locked") != nullptr, true);
  auto starOf = [](const std::string& medal) {
    sb::GameObject* m = sb::UiTesting::Find(medal);
    return m ? m->transform().Find("Star0")->gameObject()->GetComponent<sb::Image>()->color : sb::Color{};
  };
  auto* medals = Data::scriptObject->GetComponent<AchievementSystem>();
  const sb::Color plain = starOf("Achievement_0_3");
  EXPECT_NE(plain, medals->silver);
  EXPECT_NE(plain, medals->gold);
  ASSERT_TRUE(g.Press("CloseAchievementsButton"));
  g.h.Step(5);
  EXPECT_FALSE(Finish::Shown("AchievementPanel"));
  EXPECT_TRUE(Scroll()->control);  // the store scrolls again
  // A second round of the path: the reached medals' stars are silver, none is locked.
  Data::pI->gamePlayCycle = 1;
  ASSERT_TRUE(g.Press("AchievementsButton"));
  g.h.Step(5);
  EXPECT_EQ(starOf("Achievement_0_3"), medals->silver);
  EXPECT_EQ(sb::UiTesting::Find("Achievement_1_0_Locked"), nullptr);
  EXPECT_NE(sb::UiTesting::Find("Achievement_1_0"), nullptr);
}

TEST(Medals, HowEachMedalLooksOnEveryLap) {
  struct Case {
    MedalState s;
    int index, protocol, tone;
  };
  const Case cases[] = {
      {{3, 11, 0, false}, 3, 0, 0},   // reached, first lap
      {{3, 11, 0, false}, 4, 1, 0},   // not reached yet: locked
      {{3, 11, 0, true}, 4, 0, 0},    // just reached
      {{-1, 11, 0, true}, 0, 0, 1},   // the lap just completed: the first medal silver
      {{-1, 11, 0, true}, 11, 2, 0},  // no slot past the planets
      {{3, 11, 1, false}, 2, 0, 1},   // second lap: reached silver
      {{3, 11, 1, false}, 7, 0, 0},   // not reached: shown, plain
      {{3, 11, 2, false}, 2, 0, 2},   // third lap: gold
      {{3, 11, 2, false}, 7, 0, 1},
      {{3, 11, 3, false}, 7, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.s.world) + " lap " + std::to_string(c.s.laps) + " medal " + std::to_string(c.index));
    EXPECT_EQ(c.s.Protocol(c.index), c.protocol);
    if (c.protocol == 0) {
      EXPECT_EQ(c.s.StarTone(c.index), c.tone);
    }
  }
  EXPECT_EQ((MedalState{10, 11, 0, true}.AwardTone()), 1);  // the last planet's world: the lap is complete
  EXPECT_EQ((MedalState{-1, 11, 1, true}.AwardTone()), 2);
  EXPECT_EQ((MedalState{3, 11, 0, true}.AwardTone()), 0);
}

}  // namespace
}  // namespace finish
