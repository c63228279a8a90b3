// The world path at the left of the building scene: it draws the world and step of the history, the tenth win of a
// world plays the journey to the next planet (the world's ten stars arrive once, and are never lost or doubled
// when the game closes during it), dragging shows the neighbouring worlds and eases back past the first one, and
// Kip peeking in never takes a press meant for the victory panel's buttons.
#include <filesystem>

#include "FinishFixture.hpp"
#include "platform/Log.hpp"
#include "progress/PlayPathUI.hpp"

namespace finish {
namespace {

PlayPathUI* Path() { return Data::scriptObject->GetComponent<PlayPathUI>(); }

int Count(std::string_view prefix) {
  int n = 0;
  for (sb::GameObject* o : Finish::Objects(prefix))
    if (o->transform().parent() && o->transform().parent()->gameObject()->name == "StartPlanet") ++n;
  return n;
}

// The level starts anew with History.dat holding `lines` (none: no file).
void StartWithHistory(Finish& g, const std::vector<std::string>& lines) {
  if (lines.empty())
    sb::File::Delete(g.HistoryPath());
  else
    sb::File::WriteAllLines(g.HistoryPath(), lines);
  sb::LogRing::Clear();
  sb::SceneManager::LoadScene(1);
  ASSERT_TRUE(g.NextScene());
}

sb::Texture* Picture(std::string_view name) {
  sb::GameObject* o = sb::UiTesting::Find(name);
  auto* img = o ? o->GetComponent<sb::Image>() : nullptr;
  return img && img->sprite ? img->sprite->texture().get() : nullptr;
}

TEST(WorldPath, DrawsTheWorldAndStepTheHistoryHolds) {
  struct Case {
    std::vector<std::string> history;
    int world, step;
    bool journeyDue;
    const char* log;
    const char* firstLineAfter;  // "" to leave unchecked
    bool keptAside;
  };
  const Case cases[] = {
      {{"3_7", "3_3_0_0_0_5_level1.dat"}, 3, 7, false, "World path: world 3, step 7", "3_7", false},
      {{}, 0, 0, false, "World path: world 0, step 0", "", false},
      {{"0_0"}, 0, 0, false, "World path: world 0, step 0", "0_0", false},
      {{"4_9"}, 4, 9, true, "World path: world 4, step 9", "4_9", false},
      // The last planet, and past it: the path starts over.
      {{"10_2"}, 10, 2, false, "World path: world 10, step 2", "10_2", false},
      {{"11_2", "record"}, 0, 0, false, "Will rewrite world history to zero.", "0_0", false},
      // Damaged first lines start at world 0; the file as it was is kept aside.
      {{"ab_cd", "record"}, 0, 0, false, "World path: world 0, step 0", "0_0", true},
      {{"-2_5", "record"}, 0, 5, false, "World path: world 0, step 5", "0_5", true},
      {{""}, 0, 0, false, "World path: world 0, step 0", "0_0", true},
  };
  Finish g;
  g.Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.history.empty() ? std::string("no file") : c.history[0]);
    std::filesystem::remove(g.HistoryPath() + ".damaged-1");
    StartWithHistory(g, c.history);
    EXPECT_TRUE(sb::LogRing::ContainsSubstring(c.log));
    PlayPathUI* path = Path();
    EXPECT_EQ(path->world, c.world);
    EXPECT_EQ(path->playAnimation, c.journeyDue);
    EXPECT_EQ(Count("AstEmpty"), c.step);
    EXPECT_EQ(Count("AstFilled"), 10 - c.step);
    EXPECT_EQ(Picture("StartPlanet"), path->planets[static_cast<size_t>(c.world)].get());
    const size_t next = c.world + 1 < static_cast<int>(path->planets.size()) ? static_cast<size_t>(c.world + 1) : 0;
    EXPECT_EQ(Picture("DestinationPlanet"), path->planets[next].get());
    if (*c.firstLineAfter) {
      EXPECT_EQ(g.History().at(0), c.firstLineAfter);
    }
    EXPECT_EQ(sb::File::Exists(g.HistoryPath() + ".damaged-1"), c.keptAside);
    // The ship has reached the marker of the level about to be played.
    sb::GameObject* ship = sb::UiTesting::Find("SpaceShip");
    sb::GameObject* marker = sb::UiTesting::Find("AstFilled" + std::to_string(std::min(c.step + 1, 10)));
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(ship->GetComponent<sb::RectTransform>()->screenCenter().y,
                  marker->GetComponent<sb::RectTransform>()->screenCenter().y, 1.0f);
  }
}

// On every screen shape the markers run from just above the start planet to just below the destination.
TEST(WorldPath, TheMarkersLieBetweenThePlanetsOnEveryScreenShape) {
  for (sb::Vector2 screen : {sb::Vector2{1280, 720}, sb::Vector2{1024, 768}, sb::Vector2{720, 1280}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    Finish g(false, 1, {}, screen);
    g.Play();
    auto y = [](std::string_view name) {
      return sb::UiTesting::Find(name)->GetComponent<sb::RectTransform>()->GetScreenRect();
    };
    const sb::Rect start = y("StartPlanet"), destination = y("DestinationPlanet");
    const sb::Rect first = y("AstFilled1"), last = y("AstFilled10");
    EXPECT_GT(first.y, start.y + start.height);
    EXPECT_LT(last.y + last.height, destination.y);
    // Spread along the whole way: the last marker is within two steps of the destination.
    const float step = (last.y - first.y) / 9;
    EXPECT_LT(destination.y - (last.y + last.height), 2 * step);
  }
}

TEST(WorldPath, EveryWorldHasItsOwnPlanetAndCollectible) {
  Finish g;
  g.Play();
  PlayPathUI* path = Path();
  ASSERT_GE(path->planets.size(), 11u);
  for (size_t a = 0; a < path->planets.size(); ++a)
    for (size_t b = a + 1; b < path->planets.size(); ++b) EXPECT_NE(path->planets[a], path->planets[b]);
  // The victory panel's stars and the combo's diamonds take world 3's picture; the balance keeps the star.
  StartWithHistory(g, {"3_2"});
  path = Path();
  ASSERT_TRUE(path->curCollectible);
  EXPECT_EQ(path->curCollectible, path->collectible[3]->texture());
  EXPECT_NE(path->collectible[3], path->collectible[0]);
  EXPECT_EQ(Picture("Star1"), path->collectible[3]->texture().get());
  EXPECT_EQ(Picture("BalanceIcon"), path->collectible[0]->texture().get());
}

TEST(WorldPath, TheTenthWinPlaysTheJourneyAndTheWorldStarsArriveOnce) {
  Finish g;
  g.Play();
  StartWithHistory(g, {"0_9"});
  ASSERT_TRUE(Path()->playAnimation);
  const int before = Data::pI->Stars;
  g.Win();
  const int after = Data::pI->Stars;  // the level's stars and diamonds, and the world's ten
  EXPECT_EQ(g.History()[0], "1_0");
  EXPECT_EQ(g.Saved().stars, after);
  EXPECT_EQ(Finish::Balance(), std::to_string(after - SaveHistory::kWorldStars));
  ASSERT_TRUE(g.Press("NextButton"));
  ASSERT_TRUE(g.h.StepUntil([] { return sb::LogRing::ContainsSubstring("Journey: world 1 reached"); }, 1200));
  // The balance has counted the world's stars in; nothing more was added.
  EXPECT_EQ(Data::pI->Stars, after);
  EXPECT_EQ(Finish::Balance(), std::to_string(after));
  EXPECT_GT(after, before + SaveHistory::kWorldStars);
  // The store opens; from it Kip flies the child off to the next level, in the next world.
  ASSERT_TRUE(g.ThroughStore());
  ASSERT_TRUE(g.NextScene(600));
  EXPECT_EQ(Data::pI->Stars, after);
  EXPECT_EQ(g.Saved().stars, after);
  EXPECT_EQ(Path()->world, 1);
  EXPECT_FALSE(Path()->playAnimation);
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("World path: world 1, step 0"));
}

// Where the shop and the medals take over: the journey hands over to the hook and loads nothing by itself.
TEST(WorldPath, TheJourneyEndsInTheHandOverWhenOneIsSet) {
  Finish g;
  g.Play();
  StartWithHistory(g, {"6_9"});
  int handedOver = 0;
  Path()->journeyHandOver = [&handedOver] { ++handedOver; };
  g.Win();
  ASSERT_TRUE(g.Press("NextButton"));
  ASSERT_TRUE(g.h.StepUntil([&handedOver] { return handedOver > 0; }, 1200));
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Journey: world 7 reached"));
  g.h.Step(300);
  EXPECT_EQ(handedOver, 1);
  EXPECT_TRUE(g.level);  // still the same scene: the hand-over decides what comes next
}

TEST(WorldPath, TheGameClosedDuringTheJourneyKeepsTheWorldStarsOnce) {
  const std::string dir = testing::TempDir() + "/sb-path-closed";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  int after = 0;
  {
    Finish g(false, 1, dir);
    g.Play();
    StartWithHistory(g, {"4_9"});
    g.Win();
    after = Data::pI->Stars;
    ASSERT_TRUE(g.Press("NextButton"));
    g.h.Step(150);  // the ship is on its way
    ASSERT_FALSE(sb::LogRing::ContainsSubstring("Journey: world"));
  }  // the game closes
  Finish g(false, 1, dir);
  g.Play();
  EXPECT_EQ(Data::pI->Stars, after);
  EXPECT_EQ(Finish::Balance(), std::to_string(after));
  EXPECT_EQ(g.History()[0], "5_0");
  EXPECT_EQ(Path()->world, 5);
  EXPECT_FALSE(Path()->playAnimation);  // no second journey, no second ten
  std::filesystem::remove_all(dir);
}

TEST(WorldPath, ReplayingTheTenthLevelTakesTheWorldStarsBack) {
  Finish g;
  g.Play();
  StartWithHistory(g, {"2_9", "2_3_0_0_0_5_level9.dat"});
  ASSERT_TRUE(Path()->playAnimation);
  const int before = Data::pI->Stars;
  g.Win();
  EXPECT_EQ(g.History()[0], "3_0");
  ASSERT_TRUE(g.Press("ReplayButton"));
  ASSERT_TRUE(g.NextScene());
  EXPECT_EQ(g.History()[0], "2_9");
  EXPECT_EQ(Data::pI->Stars, before);
  EXPECT_EQ(g.Saved().stars, before);
  EXPECT_TRUE(Path()->playAnimation);  // the journey is due again
}

// Drags the strip from the middle of the screen's left part by `dy` pixels.
void DragStrip(Finish& g, float dy) {
  const sb::Vector2 at{static_cast<float>(sb::Screen::height()) * 0.26f, sb::Screen::height() * 0.45f};
  g.h.Drag(at, at + sb::Vector2{0, dy}, 20);
}

TEST(WorldPath, DraggingShowsTheNeighbourWorldsAndEasesBackPastTheFirst) {
  Finish g;
  g.Play();
  StartWithHistory(g, {"3_7"});
  PlayPathUI* path = Path();
  ASSERT_TRUE(path->control);
  // Upwards: the world before, slid in from below.
  DragStrip(g, 300);
  ASSERT_TRUE(g.h.StepUntil([path] { return !path->Sliding() && path->control; }, 120));
  EXPECT_EQ(path->shownWorld, 2);
  EXPECT_EQ(Picture("StartPlanet"), path->planets[2].get());
  EXPECT_EQ(Count("AstEmpty") + Count("AstFilled"), 10);
  EXPECT_EQ(Finish::Objects("Progress").size(), 1u);
  // Downwards twice: back to this world, then the one ahead, whose planets are still dark.
  for (int k = 0; k < 2; ++k) {
    DragStrip(g, -300);
    ASSERT_TRUE(g.h.StepUntil([path] { return !path->Sliding() && path->control; }, 120));
  }
  EXPECT_EQ(path->shownWorld, 4);
  const sb::Color dark = sb::UiTesting::Find("DestinationPlanet")->GetComponent<sb::Image>()->color;
  EXPECT_EQ(dark.r + dark.g + dark.b, 0.0f);
  EXPECT_EQ(path->world, 3);  // looking changes nothing

  // The first world has none before it: the strip eases back, smoothly, to exactly where it was.
  StartWithHistory(g, {"0_3"});
  path = Path();
  DragStrip(g, 300);
  ASSERT_TRUE(path->Sliding());
  sb::GameObject* strip = sb::UiTesting::Find("Progress");
  const float offBy = strip->GetComponent<sb::RectTransform>()->anchorMin.y;
  EXPECT_GT(offBy, 0.0f);
  g.h.Step(10);
  const float midway = strip->GetComponent<sb::RectTransform>()->anchorMin.y;
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, offBy);
  ASSERT_TRUE(g.h.StepUntil([path] { return !path->Sliding(); }, 120));
  EXPECT_EQ(strip->GetComponent<sb::RectTransform>()->anchorMin.y, 0.0f);
  EXPECT_EQ(path->shownWorld, 0);
  EXPECT_TRUE(path->control);
}

TEST(WorldPath, AfterAWhileWithoutATouchTheStripGoesBackToTheChildsOwnWorld) {
  Finish g;
  g.Play();
  StartWithHistory(g, {"3_7"});
  PlayPathUI* path = Path();
  for (int k = 0; k < 2; ++k) {
    DragStrip(g, 300);
    ASSERT_TRUE(g.h.StepUntil([path] { return !path->Sliding() && path->control; }, 120));
  }
  ASSERT_EQ(path->shownWorld, 1);
  g.h.Step(static_cast<int>(path->returnAfter * 60) - 60);
  EXPECT_EQ(path->shownWorld, 1);  // still looking
  ASSERT_TRUE(g.h.StepUntil([path] { return path->shownWorld == 3 && !path->Sliding(); }, 1200));
  EXPECT_TRUE(sb::UiTesting::Find("SpaceShip")->activeInHierarchy());
  EXPECT_EQ(Picture("StartPlanet"), path->planets[3].get());
}

TEST(WorldPath, ASmallDragLetGoEasesTheStripBackToItsPlace) {
  Finish g;
  g.Play();
  StartWithHistory(g, {"3_7"});
  PlayPathUI* path = Path();
  DragStrip(g, 60);  // not far enough for the world before
  EXPECT_EQ(path->shownWorld, 3);
  ASSERT_TRUE(g.h.StepUntil([path] { return !path->Sliding(); }, 60));
  EXPECT_EQ(sb::UiTesting::Find("Progress")->GetComponent<sb::RectTransform>()->anchorMin.y, 0.0f);
  EXPECT_EQ(path->moveAmount, 0.0f);
  // A press on a layer button at the strip's side is the button's: the strip stays.
  sb::GameObject* up = sb::UiTesting::Find("LayerUpButton");
  const sb::Vector2 at = up->GetComponent<sb::RectTransform>()->screenCenter();
  g.h.Drag(at, at + sb::Vector2{0, 200}, 20);
  g.h.Step(5);
  EXPECT_EQ(path->shownWorld, 3);
  EXPECT_EQ(sb::UiTesting::Find("Progress")->GetComponent<sb::RectTransform>()->anchorMin.y, 0.0f);
}

TEST(WorldPath, LookingAtAnotherWorldThenCompletingThisOneBringsItsOwnColoursBack) {
  Finish g;
  g.Play();
  StartWithHistory(g, {"1_9"});
  PlayPathUI* path = Path();
  path->returnAfter = 0;  // the child keeps looking at the other world until the journey
  DragStrip(g, -300);  // the world ahead
  ASSERT_TRUE(g.h.StepUntil([path] { return !path->Sliding() && path->control; }, 120));
  ASSERT_EQ(path->shownWorld, 2);
  g.Win();
  ASSERT_TRUE(g.Press("NextButton"));
  ASSERT_TRUE(g.h.StepUntil([] { return sb::LogRing::ContainsSubstring("Journey: world 2 reached"); }, 1400));
  EXPECT_EQ(path->shownWorld, path->world);
  // The new planets in their own colours, and the new world's markers all ahead.
  for (const char* name : {"StartPlanet", "DestinationPlanet"}) {
    const sb::Color c = sb::UiTesting::Find(name)->GetComponent<sb::Image>()->color;
    EXPECT_FLOAT_EQ(c.r, 1) << name;
    EXPECT_FLOAT_EQ(c.a, 1) << name;
  }
  EXPECT_EQ(Picture("StartPlanet"), path->planets[2].get());
  int ahead = 0;
  for (sb::GameObject* o : Finish::Objects("Ast"))
    if (o->GetComponent<sb::Image>()->sprite == path->asteroidFilled) ++ahead;
  EXPECT_EQ(ahead, 10);
}

TEST(WorldPath, PracticeShowsNoPathButItsDiamondsTakeTheWorldsPicture) {
  Finish g;
  g.Play();
  Data::pI->customMode = true;
  StartWithHistory(g, {"4_1"});
  PlayPathUI* path = Path();
  EXPECT_FALSE(Finish::Shown("Progress"));
  EXPECT_FALSE(sb::LogRing::ContainsSubstring("World path: world"));
  ASSERT_TRUE(path->curCollectible);
  EXPECT_EQ(path->curCollectible, path->collectible[4]->texture());
}

TEST(WorldPath, AFingerDragsTheStripToo) {
  Finish g(true);
  g.Play();
  StartWithHistory(g, {"2_4"});
  PlayPathUI* path = Path();
  DragStrip(g, -300);
  ASSERT_TRUE(g.h.StepUntil([path] { return !path->Sliding() && path->control; }, 120));
  EXPECT_EQ(path->shownWorld, 3);
}

TEST(Mascot, KipPeekingInLeavesTheVictoryPanelsButtonsPressable) {
  Finish g;
  g.Play();
  g.RightActions();
  g.PressCheck();
  ASSERT_TRUE(g.h.StepUntil([] { return Finish::Shown("NextButton"); }, 120));
  sb::GameObject* kip = nullptr;
  for (sb::GameObject* o : Finish::Objects("MascotPeek"))
    if (o->activeInHierarchy()) kip = o;
  ASSERT_NE(kip, nullptr);
  // Kip stands right over the going-on button: the press is still the button's.
  auto* kipRect = kip->GetComponent<sb::RectTransform>();
  auto* button = sb::UiTesting::Find("NextButton")->GetComponent<sb::RectTransform>();
  kip->transform().SetPosition(button->transform().position());
  for (sb::GameObject* hit : sb::Ui::RaycastAll(kipRect->screenCenter())) EXPECT_NE(hit, kip);
  ASSERT_TRUE(g.Press("NextButton"));
  EXPECT_TRUE(Finish::Panel()->leaving());
}

}  // namespace
}  // namespace finish
