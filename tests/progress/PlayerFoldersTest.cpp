// The players' folders: the names a child types (refused, taken, upper-cased, shortened), the one sorted list of
// players, and the names a removed player's folder is moved to.
#include <gtest/gtest.h>

#include <string>

#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "progress/PlayerFolders.hpp"

namespace {

using R = PlayerFolders::Refusal;

struct NameCase {
  const char* typed;
  const char* stored;  // what Normalise gives
  R refusal;
};

// Hostile and foreign names as a child (or a curious sibling) types them.
const NameCase kNames[] = {
    {"anna", "ANNA", R::None},
    {"  Mia  ", "MIA", R::None},
    {"äiti öljy", "ÄITI ÖLJY", R::None},
    {"ñandú", "ÑANDÚ", R::None},
    {"çå", "ÇÅ", R::None},
    {"a\xCC\x88ti", "ÄTI", R::None},  // a and its combining dots, as some computers list names
    {"straße", "STRAßE", R::None},    // ß has no capital letter of its own here
    {"ÿ", "Ÿ", R::None},
    {"šárka", "ŠÁRKA", R::None},
    {"ολγα", "ΟΛΓΑ", R::None},
    {"маша", "МАША", R::None},
    {"Kip 2", "KIP 2", R::None},
    {"..a", "..A", R::None},
    {"", "", R::Empty},
    {"   ", "", R::Empty},
    {"\t", "", R::Empty},
    {".", ".", R::BadLetters},
    {"..", "..", R::BadLetters},
    {"../evil", "../EVIL", R::BadLetters},
    {"a/b", "A/B", R::BadLetters},
    {"a\\b", "A\\B", R::BadLetters},
    {"tab\there", "TAB\tHERE", R::BadLetters},
    {"line\nbreak", "LINE\nBREAK", R::BadLetters},
    {"_customplayer", "_CUSTOMPLAYER", R::BadLetters},
    {"__BOB", "__BOB", R::BadLetters},
    {"ANNA.", "ANNA.", R::BadLetters},
    {"...", "...", R::BadLetters},
    {"what?", "WHAT?", R::BadLetters},
    {"a:b", "A:B", R::BadLetters},
    {"con", "CON", R::BadLetters},
    {"lpt1", "LPT1", R::BadLetters},
    {"console", "CONSOLE", R::None},
    {"\xC3", "\x80", R::BadLetters},  // a letter cut in half stays broken, and is refused
    {"abcdefghijklmnopqrstuvwxyzabcd", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", R::None},       // 30 letters
    {"abcdefghijklmnopqrstuvwxyzabcde", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE", R::TooLong},  // 31
    {"ääääääääääääääääääääääääääääää", "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ", R::None},       // 30 letters, 60 bytes
};

TEST(PlayerFolders, TypedNamesAreTrimmedUpperCasedAndChecked) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(std::string("typed: '") + c.typed + "'");
    const std::string stored = PlayerFolders::Normalise(c.typed);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(PlayerFolders::CheckName(stored), c.refusal);
  }
  // A NUL inside the typed text would cut a path short: refused like any control character.
  EXPECT_EQ(PlayerFolders::CheckName(PlayerFolders::Normalise(std::string("nul\0cut", 7))), R::BadLetters);
}

TEST(PlayerFolders, LongNamesAreShortenedByLettersNeverInsideOne) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {"MIA", "MIA"},
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},        // 15 letters: shown whole
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLM..."},  // 20: the first 13 and "..."
      {"ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ", "ÄÄÄÄÄÄÄÄÄÄÄÄÄ..."},  // two bytes a letter: still 13 letters
      {"A\xCC\x88"
       "BCDEFGHIJKLMNOPQRS",
       "A\xCC\x88"
       "BCDEFGHIJKLM..."},  // a mark stays with its letter
  };
  for (const Case& c : cases) EXPECT_EQ(PlayerFolders::Shorten(c.name, 15), c.shown) << c.name;
}

TEST(PlayerFolders, PlayersAreListedSortedWithoutRemovedPracticeOrHiddenFolders) {
  sb::Harness h;
  for (const char* f : {"MIA", "ÄIMÄ", "ANNA", "leo", "__OLD", "__0MIA", "_CustomPlayer", "Models", ".cache", "ZOE"})
    sb::Directory::CreateDirectory(h.dataDir() + "/" + f);
  sb::File::WriteAllText(h.dataDir() + "/Settings.dat", "1\n");
  const std::vector<std::string> want = {"ANNA", "leo", "MIA", "ZOE", "ÄIMÄ"};
  EXPECT_EQ(PlayerFolders::ListPlayers(), want);
  EXPECT_EQ(PlayerFolders::ListPlayers(h.dataDir() + "/missing"), std::vector<std::string>{});
}

TEST(PlayerFolders, ANameIsTakenInAnyCaseAndTheTakenOneIsFound) {
  sb::Harness h;
  std::string made;
  EXPECT_EQ(PlayerFolders::CreatePlayer("anna", made), R::None);
  EXPECT_EQ(made, "ANNA");
  EXPECT_TRUE(sb::Directory::Exists(h.dataDir() + "/ANNA"));
  EXPECT_EQ(PlayerFolders::CreatePlayer(" Anna ", made), R::Taken);
  sb::Directory::CreateDirectory(h.dataDir() + "/Mia");  // made before names were stored in capitals
  EXPECT_EQ(PlayerFolders::CreatePlayer("MIA", made), R::Taken);
  sb::File::WriteAllText(h.dataDir() + "/Settings.dat", "1\n");
  EXPECT_EQ(PlayerFolders::CreatePlayer("settings.dat", made), R::Taken);
  EXPECT_EQ(PlayerFolders::CreatePlayer("../evil", made), R::BadLetters);
  EXPECT_FALSE(sb::Directory::Exists(h.dataDir() + "/../EVIL"));
  const auto players = PlayerFolders::ListPlayers();
  EXPECT_EQ(PlayerFolders::FindPlayer(players, "mia"), "Mia");
  EXPECT_EQ(PlayerFolders::FindPlayer(players, "anna "), "ANNA");
  EXPECT_EQ(PlayerFolders::FindPlayer(players, "   "), "");
}

TEST(PlayerFolders, RemovingMovesTheFolderAsideUnderTheNextFreeName) {
  sb::Harness h;
  const std::string data = h.dataDir();
  auto make = [&] {
    sb::Directory::CreateDirectory(data + "/ANNA");
    sb::File::WriteAllText(data + "/ANNA/Skill.dat", "stars");
  };
  make();
  ASSERT_TRUE(PlayerFolders::RemovePlayer("ANNA"));
  EXPECT_TRUE(sb::File::Exists(data + "/__ANNA/Skill.dat"));
  make();
  ASSERT_TRUE(PlayerFolders::RemovePlayer("ANNA"));
  EXPECT_TRUE(sb::File::Exists(data + "/__0ANNA/Skill.dat"));
  for (char d = '1'; d <= '9'; ++d) sb::Directory::CreateDirectory(data + "/__" + d + "ANNA");
  // Every removal name taken: a folder holding files stays where it is, an empty one goes.
  make();
  std::string why;
  EXPECT_FALSE(PlayerFolders::RemovePlayer("ANNA", &why));
  EXPECT_TRUE(sb::File::Exists(data + "/ANNA/Skill.dat"));
  sb::File::Delete(data + "/ANNA/Skill.dat");
  EXPECT_TRUE(PlayerFolders::RemovePlayer("ANNA"));
  EXPECT_FALSE(sb::Directory::Exists(data + "/ANNA"));
  // Only a player of the list: never the data folder itself, never a removed player.
  EXPECT_FALSE(PlayerFolders::RemovePlayer(""));
  EXPECT_FALSE(PlayerFolders::RemovePlayer("__ANNA"));
  EXPECT_TRUE(sb::Directory::Exists(data + "/__ANNA"));
}

}  // namespace
