// Where the game keeps things on a desktop: the players' folder from the desktop's variables, the game data found
// from the program's own place (build tree, installed prefix, moved prefix), and the log of a window run kept as a
// file beside the players, the last few runs' logs moved along.
#include "platform/Files.hpp"
#include "platform/Harness.hpp"
#include "platform/Log.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace sb;

namespace {

// Checks the choice of folders, and the log file kept in one, by calling the static helpers with
// made-up paths and reading the results back from disk. The fixture's Harness owns a temporary
// data folder, and P puts that folder in front of a name, so whole directory trees can be laid out
// there. The log file is shared by the whole program: once LogFile::Start has succeeded, lines
// given to Debug go to it as well as to the ring. TearDown therefore stops it after each fixture
// test, while the harness and its folder still exist.
struct DesktopFoldersTest : ::testing::Test {
  Harness h;
  std::string P(const std::string& name) { return Path::Combine(h.dataDir(), name); }
  void TearDown() override { LogFile::Stop(); }
};

TEST(UserDataFolderTest, FollowsTheDesktopsVariables) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  // An absolute first value wins and home is not needed. A null, empty or relative one falls back
  // to home's .local/share, and with no usable home either the answer is a bare relative name.
  // "/srv/school/" shows that a closing slash is not doubled.
  const Case cases[] = {
      {"/home/mia/.data", "/home/mia", "/home/mia/.data/starblocks"},
      {nullptr, "/home/mia", "/home/mia/.local/share/starblocks"},
      {"", "/home/mia", "/home/mia/.local/share/starblocks"},
      {"relative/place", "/home/mia", "/home/mia/.local/share/starblocks"},  // not a place: ignored
      {"/srv/school/", "/home/mia", "/srv/school/starblocks"},
      {"/srv/school", nullptr, "/srv/school/starblocks"},
      {nullptr, "", "starblocks-data"},
      {nullptr, nullptr, "starblocks-data"},
  };
  for (const Case& c : cases) {
    // A std::string cannot be built from a null pointer, so an unset variable is spelled out for
    // the trace; the function itself still gets the null.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(Folders::UserDataFolder(c.xdg, c.home), c.folder);
  }
}

TEST_F(DesktopFoldersTest, GameDataIsFoundFromTheProgramsPlace) {
  // A build tree, an installed prefix, a prefix whose data went missing, and a program in neither place.
  Directory::CreateDirectory(P("build/data/levels"));
  Directory::CreateDirectory(P("usr/bin"));
  Directory::CreateDirectory(P("usr/share/starblocks/levels"));
  Directory::CreateDirectory(P("opt/games/bin"));
  Directory::CreateDirectory(P("portable/share/starblocks"));
  Directory::CreateDirectory(P("portable/run"));
  Directory::CreateDirectory(P("loose"));
  struct Case {
    std::string program;
    std::string data;
  };
  // The share folder is looked for beside the program's own folder: usr/bin leads to
  // usr/share/starblocks. That works from portable/run too, because the data exists there.
  // opt/games has a bin but no data and still gets a path, while loose has neither and gets an
  // empty string.
  const Case cases[] = {
      {P("build/starblocks"), P("build/data")},
      {P("usr/bin/starblocks"), P("usr/share/starblocks")},
      {P("opt/games/bin/starblocks"), P("opt/games/share/starblocks")},  // named, so the fault shows
      {P("portable/run/starblocks"), P("portable/share/starblocks")},
      {P("loose/starblocks"), ""},
      {"starblocks", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(Folders::GameDataFolderFor(c.program), c.data);
  }
  // Without a start position rfind gives the last match, so 0 means the path begins with
  // /share/starblocks. A doubled slash at the root would give 1.
  EXPECT_EQ(Folders::GameDataFolderFor("/bin/starblocks").rfind("/share/starblocks"), 0u)
      << "a program installed at the top of the file system";
}

TEST(ExecutablePathTest, IsTheRunningProgramsRealPath) {
  const std::string exe = Folders::ExecutablePath();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe[0], '/');
  EXPECT_TRUE(File::Exists(exe));
}

TEST_F(DesktopFoldersTest, AWindowRunsLogIsKeptAndTheLastRunsAreMovedAlong) {
  const std::string dir = h.dataDir();
  LogRing::SetEcho(false);
  // Logged while no file is open, yet expected in the file below: Start has to write out the
  // earlier lines after its title.
  Debug::Log("before the file was started");
  ASSERT_TRUE(LogFile::Start(dir, "Starblocks, run 1"));
  EXPECT_EQ(LogFile::CurrentPath(), dir + "/log.txt");
  Debug::LogWarning("a level could not be read");
  // Read while the log is still open, so each line must have reached the file by the time the log
  // call returns.
  const std::string first = File::ReadAllText(dir + "/log.txt");
  EXPECT_EQ(first.rfind("Starblocks, run 1\n", 0), 0u) << first;
  EXPECT_NE(first.find("before the file was started\n"), std::string::npos) << "lines from before the start";
  EXPECT_NE(first.find("warning: a level could not be read\n"), std::string::npos) << first;

  // Four more runs: three files are kept, the newest in log.txt, the oldest dropped.
  for (int run = 2; run <= 5; ++run) ASSERT_TRUE(LogFile::Start(dir, "Starblocks, run " + std::to_string(run)));
  // The title line tells the runs apart. After run 3 the files hold runs 3, 2, 1; run 4 makes that
  // 4, 3, 2 and run 5 makes it 5, 4, 3.
  auto firstLine = [&](const std::string& name) {
    const auto lines = File::ReadAllLines(dir + "/" + name);
    return lines.empty() ? std::string() : lines[0];
  };
  EXPECT_EQ(firstLine("log.txt"), "Starblocks, run 5");
  EXPECT_EQ(firstLine("log.1.txt"), "Starblocks, run 4");
  EXPECT_EQ(firstLine("log.2.txt"), "Starblocks, run 3");
  EXPECT_FALSE(File::Exists(dir + "/log.3.txt"));
  EXPECT_TRUE(Directory::GetDirectories(dir).empty()) << "the logs never read as players";
  LogRing::SetEcho(true);
}

TEST_F(DesktopFoldersTest, ARunawayLogStopsAtItsLimitWithOneClosingLine) {
  LogRing::SetEcho(false);
  ASSERT_TRUE(LogFile::Start(h.dataDir(), "Starblocks"));
  const std::string line(1000, 'x');
  // The division drops less than one line's worth, so the 50 extra lines overshoot the limit
  // whatever kMaxBytes is.
  for (long i = 0; i < LogFile::kMaxBytes / 1000 + 50; ++i) Debug::Log(line);
  LogRing::SetEcho(true);
  const std::string text = File::ReadAllText(h.dataDir() + "/log.txt");
  EXPECT_LE(static_cast<long>(text.size()), LogFile::kMaxBytes + 200);
  const std::string closing = "(the log is full: later lines go to standard error only)\n";
  // Must stop the test here: the subtraction below is unsigned and would wrap on a shorter text,
  // making substr throw.
  ASSERT_GE(text.size(), closing.size());
  EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
  EXPECT_TRUE(LogRing::Contains(line)) << "the ring still takes every line";
}

TEST_F(DesktopFoldersTest, AFolderThatCannotTakeTheLogIsAWarningNotAStop) {
  LogRing::SetEcho(false);
  // A plain file stands where the folder should be, so the log cannot be opened beneath it
  // whatever rights the test runs with.
  File::WriteAllText(P("not-a-folder"), "x");
  EXPECT_FALSE(LogFile::Start(P("not-a-folder"), "Starblocks"));
  EXPECT_EQ(LogFile::CurrentPath(), "");
  EXPECT_TRUE(LogRing::ContainsSubstring("The log cannot be kept in " + P("not-a-folder") + "/log.txt"));
  Debug::Log("the game goes on");
  LogRing::SetEcho(true);
}

}  // namespace
