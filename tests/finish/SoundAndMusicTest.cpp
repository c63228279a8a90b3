// What the child hears, read from the audio recorder: the sounds of a won and of a failed level in their
// order, the settings that silence sounds and music, the one music that plays on through scene loads and
// steps aside for the world journey, and sound operations that are given indices their lists do not have.
#include <algorithm>

#include "FinishFixture.hpp"
#include "platform/audio/AudioTesting.hpp"
#include "presentation/MusicScript.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "presentation/SoundsPlayerSelect.hpp"
#include "playerselect/Ref.hpp"
#include "progress/GameSettings.hpp"
#include "progress/PlayPathUI.hpp"

namespace finish {
namespace {

namespace AT = sb::AudioTesting;

constexpr int kMusicReadyFrames = 120;  // the loop is made over the first frames after a scene starts

// The clips started (by Play), in order, without the music.
std::vector<std::string> Sounds() {
  std::vector<std::string> out;
  for (const auto& p : AT::Log())
    if (p.kind == AT::Kind::Play && p.clip != "music") out.push_back(p.clip);
  return out;
}

void WriteSettings(const Finish& g, int sounds, int music) {
  std::vector<std::string> lines = {"1", "1", "1", std::to_string(sounds), "1", "1", "1", std::to_string(music),
                                    "0", "1"};
  sb::File::WriteAllLines(g.h.dataDir() + "/Settings.dat", lines);
}

std::vector<sb::GameObject*> MusicObjects() { return sb::GameObject::FindGameObjectsWithTag("Music"); }

bool MusicPlays() {
  MusicScript* m = MusicScript::Instance();
  return m && m->source && m->source->isPlaying();
}

TEST(Sounds, AWonLevelChimesForEachBlockThenTheCheckThenTheStarsInOrder) {
  Finish g;
  g.Play();
  AT::Clear();
  g.RightActions();
  g.PressCheck();
  g.h.Step(kPanelFrames);
  // Seven right blocks (with the rich effects a chime and its glint each; the sixth in a row earns a diamond,
  // which rings the high star), the check, the three stars.
  std::vector<std::string> want;
  for (int k = 1; k <= 7; ++k) {
    want.insert(want.end(), {"success", "success_sparkle"});
    if (k == 6) want.push_back("star2");
  }
  want.insert(want.end(), {"level_complete", "star0", "star1", "star2"});
  EXPECT_EQ(Sounds(), want);
  // The stars climb in pitch with the panel and stay soft.
  EXPECT_FLOAT_EQ(AT::Last("star2")->volume, 0.3f);
  EXPECT_FLOAT_EQ(AT::Last("success_sparkle")->volume, 0.25f);
}

TEST(Sounds, AWrongBlockSaysUhOhAndTheFifthEndsTheLevelGently) {
  Finish g;
  g.Play();
  AT::Clear();
  g.Mistake();
  ASSERT_EQ(Sounds(), (std::vector<std::string>{"wrong_piece"}));
  EXPECT_FLOAT_EQ(AT::Last("wrong_piece")->volume, 0.4f);
  EXPECT_FLOAT_EQ(AT::Last("wrong_piece")->pitch, 0.8f);
  for (int k = 0; k < 4; ++k) g.Mistake();
  EXPECT_EQ(Data::Mistakes, 5);
  EXPECT_EQ(AT::Count("wrong_piece"), 5);
  EXPECT_EQ(AT::Count("level_failed"), 1);
}

// The two settings, read from Settings.dat at the start of the level.
TEST(Sounds, TheSoundAndMusicSettingsSilenceWhatTheySwitchOff) {
  struct Case {
    int sounds, music;
  } cases[] = {{1, 0}, {0, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sounds " << c.sounds << " music " << c.music);
    Finish g;
    WriteSettings(g, c.sounds, c.music);
    AT::Clear();
    g.Play();
    g.h.Step(kMusicReadyFrames);
    g.RightActions(1);
    g.Mistake();
    EXPECT_EQ(Data::sounds->sounds, c.sounds == 1);
    EXPECT_EQ(Sounds().empty(), c.sounds == 0);
    EXPECT_EQ(AT::Count("music"), c.music);
    EXPECT_EQ(MusicPlays(), c.music == 1);
    // With the music off its loop is not even made.
    EXPECT_EQ(MusicScript::Instance()->clip != nullptr, c.music == 1);
    // The level goes on the same either way.
    EXPECT_EQ(Data::placedTotalMembers, 1);
    EXPECT_EQ(Data::Mistakes, 1);
  }
}

TEST(Music, OneMusicPlaysOnThroughSceneLoadsWithoutStartingAgain) {
  Finish g;
  AT::Clear();
  sb::SceneManager::LoadScene(0);
  g.h.Step();
  ASSERT_EQ(MusicObjects().size(), 1u);
  sb::GameObjectRef first = MusicObjects()[0];
  ASSERT_TRUE(g.h.StepUntil(MusicPlays, kMusicReadyFrames));
  EXPECT_TRUE(AT::Last("music")->loop);

  // Into a level (its scene brings a music object of its own), and on to the next level.
  g.Play();
  for (int level = 0; level < 2; ++level) {
    SCOPED_TRACE(level);
    ASSERT_EQ(MusicObjects().size(), 1u);
    EXPECT_EQ(MusicObjects()[0], first.get());
    EXPECT_EQ(Data::music.get(), MusicScript::Instance());
    EXPECT_EQ(Data::music->gameObject(), first.get());
    EXPECT_TRUE(MusicPlays());
    EXPECT_EQ(AT::Count("music"), 1);
    if (level == 0) {
      g.Win();
      ASSERT_TRUE(g.Press("NextButton"));
      ASSERT_TRUE(g.NextScene());
    }
  }
  // Back in the player-selection scene it plays on as well, and that scene's hub names it.
  sb::SceneManager::LoadScene(0);
  g.h.Step(2);
  ASSERT_EQ(MusicObjects().size(), 1u);
  EXPECT_EQ(MusicObjects()[0], first.get());
  EXPECT_EQ(Ref::music.get(), static_cast<sb::Component*>(MusicScript::Instance()));
  EXPECT_TRUE(MusicPlays());
  EXPECT_EQ(AT::Count("music"), 1);
}

TEST(Music, StepsAsideForTheWorldJourneyAndComesBackAtItsVolume) {
  for (bool musicStaysOn : {true, false}) {
    SCOPED_TRACE(musicStaysOn);
    Finish g;
    g.Play();
    ASSERT_TRUE(g.h.StepUntil(MusicPlays, kMusicReadyFrames));
    AT::Clear();
    MusicScript* music = MusicScript::Instance();
    const float volume = music->source->volume;
    auto* path = Data::scriptObject->GetComponent<PlayPathUI>();
    g.RightActions();
    path->playAnimation = true;
    g.PressCheck();
    ASSERT_TRUE(g.h.StepUntil([] { return Finish::Shown("NextButton"); }, 120));
    ASSERT_TRUE(g.Press("NextButton"));
    // A second of fading out, then a pause.
    g.h.Step(30);
    EXPECT_LT(music->source->volume, volume * 0.6f);
    EXPECT_GT(music->source->volume, 0);
    g.h.Step(32);
    EXPECT_TRUE(music->source->isPaused());
    EXPECT_EQ(AT::Count("music", AT::Kind::Pause), 1);
    // The child switches the music off meanwhile (or not).
    if (!musicStaysOn) {
      GameSettings::Active()->settings[GameSettings::kMusic] = 0;
      GameSettings::Active()->WriteSettings();
    }
    g.h.Step(8 * 60 + 130);
    ASSERT_EQ(MusicScript::Instance(), music);
    EXPECT_EQ(MusicPlays(), musicStaysOn);
    EXPECT_FLOAT_EQ(music->source->volume, volume);
    EXPECT_FALSE(music->fading());
    EXPECT_EQ(AT::Count("music", AT::Kind::UnPause), musicStaysOn ? 1 : 0);
  }
}

TEST(Sounds, AnIndexBeyondItsListPlaysNothingAndSaysSo) {
  Finish g;
  g.Play();
  Sounds_Basic* s = Data::sounds.get();
  AT::Clear();
  sb::LogRing::Clear();
  s->Select(9);
  s->Shop(4);
  s->ReachDestination(-1);
  s->Stars(3, 1);
  s->Musical(12);
  s->Achievements(1);
  s->Effects(4);  // not a sound of the table: nothing, quietly
  s->clips_Success.resize(2);
  s->Success();  // the rich chime is clip 6
  s->clips_Neutral.clear();
  s->Neutral();
  EXPECT_TRUE(Sounds().empty());
  int said = 0;
  for (const auto& e : sb::LogRing::Entries()) said += e.text.find("no clip") != std::string::npos;
  EXPECT_EQ(said, 9);  // the rich right block asks for two clips
  // The indices the game uses play.
  s->Shop(3);
  s->ReachDestination(3);
  s->Achievements(0);
  s->Effects(5);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"extra_diamonds", "destination_reached", "medal"}));
  EXPECT_FLOAT_EQ(AT::Last("extra_diamonds", AT::Kind::AtPoint)->volume, 0.2f);
}

TEST(Sounds, StarsAreSofterBelowTheBasePitch) {
  Finish g;
  g.Play();
  const std::pair<float, float> cases[] = {{0.8f, 0.15f}, {1.0f, 0.3f}, {1.5f, 0.3f}};
  for (auto [pitch, volume] : cases) {
    AT::Clear();
    Data::sounds->Stars(1, pitch);
    ASSERT_TRUE(AT::Last("star1")) << pitch;
    EXPECT_FLOAT_EQ(AT::Last("star1")->volume, volume) << pitch;
    EXPECT_FLOAT_EQ(AT::Last("star1")->pitch, pitch) << pitch;
  }
}

TEST(Sounds, TheFlightFadesAwayAndLeavesOtherSoundsOnItsSourceAlone) {
  Finish g;
  g.Play();
  Sounds_Basic* s = Data::sounds.get();
  const float before = s->SFX3->volume;
  AT::Clear();
  s->FlyShip(0.5f, 1);
  ASSERT_EQ(AT::Count("flight"), 1);
  EXPECT_FLOAT_EQ(AT::Last("flight")->volume, 0.4f);
  EXPECT_TRUE(g.h.StepUntil([s] { return !s->SFX3->isPlaying(); }, 120));
  EXPECT_EQ(AT::Count("flight", AT::Kind::Stop), 1);
  EXPECT_FLOAT_EQ(s->SFX3->volume, before);

  // A tap during the sweep's tail takes the source; the tail leaves it be.
  s->FlySweep(0.2f, 1);
  EXPECT_FLOAT_EQ(AT::Last("flight")->volume, 0.5f);
  g.h.Step(14);
  s->Neutral();
  g.h.Step(3);
  EXPECT_FLOAT_EQ(s->SFX3->volume, 0.3f);

  // With sounds off the flight never starts.
  s->sounds = false;
  AT::Clear();
  s->FlyShip(0.5f, 1);
  s->FlySweep(2.5f, 0.1f);
  EXPECT_TRUE(AT::Log().empty());
}

TEST(Sounds, ThePlayerSelectionClicksFollowTheirSetting) {
  Finish g;
  auto* o = sb::GameObject::Create("Clicks");
  auto* clicks = o->AddComponent<SoundsPlayerSelect>();
  g.h.Step();
  AT::Clear();
  sb::LogRing::Clear();
  clicks->basePitch = 1.1f;
  for (int k : {0, 2, 3, 7}) clicks->Select(k);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"select", "graph_open", "graph_close"}));
  EXPECT_FLOAT_EQ(AT::Last("graph_open")->volume, 0.3f);
  EXPECT_FLOAT_EQ(AT::Last("graph_open")->pitch, 1.1f);
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("no clip 7"));
  clicks->soundsEnabled = false;
  AT::Clear();
  clicks->Select(0);
  EXPECT_TRUE(AT::Log().empty());
}

// The settings panel of the player-selection scene switches its clicks and the music at once.
TEST(Sounds, ThePlayerSelectionSettingsSwitchClicksAndMusicAtOnce) {
  Finish g;
  sb::SceneManager::LoadScene(0);
  g.h.Step();
  ASSERT_TRUE(g.h.StepUntil(MusicPlays, kMusicReadyFrames));
  GameSettings* settings = GameSettings::Active();
  ASSERT_NE(settings, nullptr);
  AT::Clear();
  Ref::PlaySelect();
  EXPECT_EQ(AT::Count("select"), 1);
  settings->ToggleSounds();
  AT::Clear();
  Ref::PlaySelect();
  EXPECT_TRUE(Sounds().empty());
  settings->ToggleMusic();
  EXPECT_FALSE(MusicPlays());
  settings->ToggleMusic();
  g.h.Step(2);
  EXPECT_TRUE(MusicPlays());
  // Into a level with the sounds off: its sound player is quiet too.
  g.Play();
  EXPECT_FALSE(Data::sounds->sounds);
  EXPECT_TRUE(MusicPlays());
}

}  // namespace
}  // namespace finish
