// The front door's settings and languages, played through the harness: the language choice at the first start
// (nothing behind it takes a tap, two presses of the right arrow give Finnish at once, going on stores 3), the
// settings panel's toggles and arrows, and damaged settings files that still open the scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/audio/AudioTesting.hpp"
#include "platform/ui/UiTesting.hpp"
#include "playerselect/LanguagePlayerSelect.hpp"
#include "playerselect/Languages.hpp"
#include "progress/GameSettings.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/SettingsPanel.hpp"

namespace {

using sb::UiTesting::Find;
using sb::UiTesting::Press;
using sb::UiTesting::ReadText;

// A player-selection scene of the bare front door: a canvas, a button behind the panels, the object tagged
// "ScriptObject" and the settings and languages set up on them, as the game's scene does.
int pressesBehind = 0;
// Runs again at each load of scene 0. The button is made before the panels and stretched over the
// whole canvas, so a press that slips past a panel is counted wherever it lands. The title is
// entered under its role before the set-up, and stands for the texts outside the panels that must
// follow the language too.
void BuildFrontDoor() {
  sb::GameObject* canvas = sb::CreateCanvas("Canvas");
  sb::GameObject* behind = sb::CreateUiObject("ButtonBehind", canvas);
  behind->GetComponent<sb::RectTransform>()->Stretch();
  behind->AddComponent<sb::Image>();
  behind->AddComponent<sb::Button>()->onClick.AddListener([] { ++pressesBehind; });
  sb::GameObject* heading = sb::CreateUiObject("PracticeTitle", canvas);
  auto* t = heading->AddComponent<sb::Text>();
  sb::GameObject* so = sb::GameObject::Create("ScriptObject");
  so->tag = "ScriptObject";
  so->AddComponent<LanguagePlayerSelect>()->Add("practice.title", t);
  scenes::SetUpSettingsAndLanguages(canvas, so);
}

struct FrontDoor : ::testing::Test {
  sb::HarnessConfig config;
  std::unique_ptr<sb::Harness> h;
  std::string folder;  // the data folder, kept across restarts of the scene
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X's, so this must be an array of its own and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/sb-frontdoor-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
  }
  void TearDown() override {
    // The harness goes first, so no game is still running on the folder when it is deleted.
    h.reset();
    std::filesystem::remove_all(folder);
  }
  void Start(const std::string& dataDir = {}) {
    // Without this the assignment below would build the new harness while the old one still lived,
    // and two worlds would share one data folder. Ending the old one first makes a second Start
    // act as a restart of the game on the same files.
    h.reset();
    config.dataDir = dataDir.empty() ? folder : dataDir;
    h = std::make_unique<sb::Harness>(config);
    sb::SceneManager::Register(0, "PlayerSelect", BuildFrontDoor);
    // The counter is a global and outlives the harness, so each start sets it back.
    pressesBehind = 0;
    h->LoadScene(0);
    h->Step();
  }
  std::string File() const { return h->dataDir() + "/Settings.dat"; }
  // The language is the fifth line of the file. A shorter file makes at() throw and a line that is
  // no number makes stoi throw, so either fails the test instead of reading as language 0.
  int StoredLanguage() const { return std::stoi(sb::File::ReadAllLines(File()).at(4)); }
  static GameSettings* Settings() {
    return sb::GameObject::FindWithTag("ScriptObject")->GetComponent<GameSettings>();
  }
  // The row must exist. The mark is hidden by switching off its image, not its object, so the
  // image is what gets asked. A mark that is not found also reads as hidden, so a test should see
  // it shown once before it trusts a false.
  static bool MarkShown(const char* toggle) {
    sb::GameObject* row = Find(toggle);
    auto* mark = row->transform().Find("Toggle/Background/Checkmark");
    return mark && mark->gameObject()->GetComponent<sb::Image>()->enabled();
  }
};

TEST_F(FrontDoor, FirstStartAsksTheLanguageAndTwoRightPressesGiveFinnishAtOnce) {
  Start();
  ASSERT_NE(Find("LanguageChoice"), nullptr);
  EXPECT_EQ(ReadText("LanguageLabel"), "Choose language:");
  EXPECT_EQ(ReadText("LanguageName"), "English");
  EXPECT_EQ(ReadText("PracticeTitle"), "Practice") << "language 0 reads in English";
  EXPECT_EQ(StoredLanguage(), 0);

  // Modal: a press anywhere outside the card, or on the card, reaches nothing behind.
  for (sb::Vector2 p : {sb::Vector2{20, 20}, sb::Vector2{1260, 700}, sb::Vector2{640, 360}}) h->TapScreen(p);
  // Press gives false when something lies over the named object, so these two check the card's
  // cover as a player's finger would meet it.
  EXPECT_FALSE(Press(*h, "ButtonBehind"));
  EXPECT_FALSE(Press(*h, "SettingsButton"));
  EXPECT_EQ(pressesBehind, 0);
  EXPECT_FALSE(Find("SettingsPanel")->activeSelf());

  // Language 0 stands in the place of English, number 1. The first press therefore goes to 2,
  // Spanish, and the second to 3, Finnish.
  ASSERT_TRUE(Press(*h, "ChooseLanguageRight"));
  EXPECT_EQ(ReadText("LanguageLabel"), "Seleccione el idioma:");
  EXPECT_EQ(ReadText("PracticeTitle"), "Práctica");
  ASSERT_TRUE(Press(*h, "ChooseLanguageRight"));
  EXPECT_EQ(ReadText("LanguageLabel"), "Valitse kieli:");
  EXPECT_EQ(ReadText("LanguageName"), "Suomi");
  EXPECT_EQ(ReadText("PracticeTitle"), "Harjoittele");
  EXPECT_EQ(ReadText("SettingsHeading"), "Asetukset") << "the settings panel follows too";
  EXPECT_EQ(StoredLanguage(), 0) << "nothing is stored before going on";

  ASSERT_TRUE(Press(*h, "ChooseLanguageProceed"));
  h->Step();
  // Going on takes the choice out of the scene, so Find gives null. The settings panel is merely
  // inactive when closed and can still be found, which is why it is checked with activeSelf.
  EXPECT_EQ(Find("LanguageChoice"), nullptr);
  EXPECT_EQ(StoredLanguage(), 3);
  EXPECT_EQ(Settings()->ReturnLanguage(), 3);
  EXPECT_TRUE(Press(*h, "ButtonBehind"));
  EXPECT_EQ(pressesBehind, 1);

  // The next start remembers: no question, Finnish texts.
  Start();
  EXPECT_EQ(Find("LanguageChoice"), nullptr);
  EXPECT_EQ(ReadText("PracticeTitle"), "Harjoittele");
  EXPECT_EQ(ReadText("SettingsHeading"), "Asetukset");
}

TEST_F(FrontDoor, TheChoiceArrowsWrapBothWays) {
  Start();
  // From 1 the left arrow goes round to 3, and from 3 the right arrow goes back to 1; neither
  // passes through 0.
  ASSERT_TRUE(Press(*h, "ChooseLanguageLeft"));
  EXPECT_EQ(ReadText("LanguageName"), "Suomi");
  ASSERT_TRUE(Press(*h, "ChooseLanguageRight"));
  EXPECT_EQ(ReadText("LanguageName"), "English");
  ASSERT_TRUE(Press(*h, "ChooseLanguageProceed"));
  h->Step();
  // Going on with English stores 1 and not the 0 it began with, as a stored 0 would bring the
  // question again at the next start.
  EXPECT_EQ(StoredLanguage(), 1);
}

TEST_F(FrontDoor, SettingsPanelTogglesAndLanguageArrowsTakeEffectAtOnce) {
  Start();
  // The language card covers the settings button, so it has to be answered before the panel can be
  // opened.
  ASSERT_TRUE(Press(*h, "ChooseLanguageProceed"));
  h->Step();
  EXPECT_FALSE(Find("SettingsPanel")->activeSelf());
  ASSERT_TRUE(Press(*h, "SettingsButton"));
  ASSERT_TRUE(Find("SettingsPanel")->activeSelf());
  EXPECT_EQ(ReadText("SettingsHeading"), "Settings");
  for (const char* row : {"SoundsToggle", "MusicToggle", "HintsToggle", "EffectsToggle", "FeedbackToggle"})
    EXPECT_TRUE(MarkShown(row)) << row;

  // Each row flips its own setting, its check mark and the file.
  struct Case {
    const char* row;
    // The same index serves the lines of the file and the settings array. Index 4 is the language,
    // so it belongs to the arrows and not to a row here.
    size_t index;
  };
  for (Case c : {Case{"SoundsToggle", 3}, Case{"HintsToggle", 5}, Case{"EffectsToggle", 6}, Case{"MusicToggle", 7},
                 Case{"FeedbackToggle", 9}}) {
    SCOPED_TRACE(c.row);
    ASSERT_TRUE(Press(*h, c.row));
    EXPECT_FALSE(MarkShown(c.row));
    EXPECT_EQ(sb::File::ReadAllLines(File()).at(c.index), "0");
    EXPECT_EQ(Settings()->settings[c.index], 0);
  }
  // Every row is off by now, so a second press shows that the way back works as well, and that it
  // reaches the file.
  ASSERT_TRUE(Press(*h, "HintsToggle"));
  EXPECT_TRUE(MarkShown("HintsToggle"));
  EXPECT_EQ(sb::File::ReadAllLines(File()).at(5), "1");

  // Nothing behind the open panel takes a press.
  EXPECT_FALSE(Press(*h, "ButtonBehind"));
  EXPECT_EQ(pressesBehind, 0);

  // From 1 the left arrow goes round to 3. Unlike the choice at the first start, the panel stores
  // each press at once, with nothing to confirm.
  ASSERT_TRUE(Press(*h, "SettingsLanguageLeft"));
  EXPECT_EQ(ReadText("SettingsHeading"), "Asetukset");
  EXPECT_EQ(ReadText("SettingsLanguageName"), "Suomi");
  EXPECT_EQ(ReadText("PracticeTitle"), "Harjoittele");
  EXPECT_EQ(StoredLanguage(), 3);
  ASSERT_TRUE(Press(*h, "SettingsLanguageRight"));
  EXPECT_EQ(ReadText("Label"), "Sounds");
  EXPECT_EQ(StoredLanguage(), 1);
  ASSERT_TRUE(Press(*h, "SettingsLanguageRight"));
  EXPECT_EQ(ReadText("SettingsHeading"), "Configuración");
  EXPECT_EQ(StoredLanguage(), 2);

  ASSERT_TRUE(Press(*h, "SettingsCloseButton"));
  EXPECT_FALSE(Find("SettingsPanel")->activeSelf());
  EXPECT_TRUE(Press(*h, "ButtonBehind"));
}

TEST_F(FrontDoor, DamagedSettingsStillOpenTheScene) {
  struct Case {
    const char* what;
    const char* file;
    bool asksLanguage;
    const char* heading;
  };
  const Case cases[] = {
      {"empty", "", true, "Settings"},
      {"CRLF Finnish", "1\r\n1\r\n1\r\n1\r\n3\r\n1\r\n1\r\n1\r\n0\r\n1\r\n", false, "Asetukset"},
      {"language out of range", "1\n1\n1\n1\n9\n1\n1\n1\n0\n1\n", true, "Settings"},
      {"junk", "\x01\x02garbage\nmore\n", true, "Settings"},
      {"long Spanish", "1\n1\n1\n1\n2\n1\n1\n1\n0\n1\n1\n1\n1\n", false, "Configuración"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old game is ended before the file is written, so it cannot touch the file afterwards;
    // Start then meets exactly these bytes.
    h.reset();
    sb::File::WriteAllText(folder + "/Settings.dat", c.file);
    Start();
    EXPECT_EQ(Find("LanguageChoice") != nullptr, c.asksLanguage);
    EXPECT_EQ(ReadText("SettingsHeading"), c.heading);
    // The file comes out with ten lines whether it was empty or, like the long Spanish one, had
    // thirteen. A language that can be read is kept; 9 is past the last language and brings the
    // question back.
    EXPECT_EQ(sb::File::ReadAllLines(File()).size(), 10u) << "repaired";
    EXPECT_EQ(sb::File::ReadAllText(File()).find('\r'), std::string::npos);
  }
}

TEST(GameFrontDoor, TheGamesFirstSceneAsksTheLanguageFirst) {
  sb::Harness h;
  scenes::RegisterGameScenes();
  h.LoadScene(0);
  h.Step();
  ASSERT_NE(Find("LanguageChoice"), nullptr);
  ASSERT_TRUE(Press(h, "ChooseLanguageRight"));
  ASSERT_TRUE(Press(h, "ChooseLanguageRight"));
  EXPECT_EQ(ReadText("SettingsHeading"), "Asetukset");
  ASSERT_TRUE(Press(h, "ChooseLanguageProceed"));
  h.Step();
  // Checks the stored number in the game's real scene, so it also covers how that scene is put
  // together, which the bare front door above cannot show.
  EXPECT_EQ(sb::File::ReadAllLines(h.dataDir() + "/Settings.dat").at(4), "3");
  EXPECT_EQ(Find("LanguageChoice"), nullptr);
  sb::AudioTesting::Clear();
  ASSERT_TRUE(Press(h, "SettingsButton"));
  EXPECT_TRUE(Find("SettingsPanel")->activeSelf());
  EXPECT_EQ(sb::AudioTesting::Count("select"), 1) << "the scene's own click";
  ASSERT_TRUE(Press(h, "SoundsToggle"));
  // Cleared after the sounds are switched off, so a click from that press itself is not counted
  // against the next one.
  sb::AudioTesting::Clear();
  ASSERT_TRUE(Press(h, "HintsToggle"));
  EXPECT_EQ(sb::AudioTesting::Count("select"), 0) << "quiet while the sounds are off";
}

}  // namespace
