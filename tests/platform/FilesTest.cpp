// Files and folders: whole-file reads, line splitting, and writes that never leave a torn file.
#include "platform/Files.hpp"
#include "platform/Harness.hpp"

#include <gtest/gtest.h>

using namespace sb;

namespace {

// Exercises the File, Directory and Path helpers on the real file system, inside the harness's
// temporary data folder. Listings come back as full paths, so expected values are built with P
// just as the inputs are. Failures should arrive as IOError, whether they are real, like a missing
// folder, or forced through File::FailNextWritesForTesting. Each fixture test has its own Harness
// and so starts with an empty folder, which lets a test compare a complete listing.
struct FilesTest : ::testing::Test {
  Harness h;
  std::string P(const std::string& name) { return Path::Combine(h.dataDir(), name); }
};

TEST_F(FilesTest, ReadAllLinesKeepsEmptyLinesAndStripsCarriageReturns) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // A newline ends a line rather than separating two, so "a\n" is one line and "a\n\n" is two, the
  // second empty. A carriage return is dropped only in front of a newline.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"\n", {""}},
      {"a\n\n", {"a", ""}},
      {"x\r\n\r\ny", {"x", "", "y"}},
      {"keep\rinside\n", {"keep\rinside"}},
  };
  for (const Case& c : cases) {
    // PrintToString escapes the control characters, so a failing case can be told by its text.
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    File::WriteAllText(P("l.txt"), c.text);
    EXPECT_EQ(File::ReadAllLines(P("l.txt")), c.lines);
  }
  File::WriteAllLines(P("w.txt"), {"one", "", "three"});
  EXPECT_EQ(File::ReadAllText(P("w.txt")), "one\n\nthree\n");
}

TEST_F(FilesTest, AWriteThatFailsMidwayLeavesTheOldFileWhole) {
  const std::string path = P("Skill.dat");
  File::WriteAllText(path, "the old record");
  // The count covers one write, which is why the write further down succeeds without a reset.
  File::FailNextWritesForTesting(1);
  EXPECT_THROW(File::WriteAllText(path, std::string(10000, 'n')), IOError);
  EXPECT_EQ(File::ReadAllText(path), "the old record");
  EXPECT_FALSE(File::Exists(path + ".tmp")) << "the half-written temporary file is removed";
  // The complete listing would also show a leftover under some other name.
  EXPECT_EQ(Directory::GetFiles(h.dataDir()), std::vector<std::string>{path});

  // The 0 and 255 show that bytes pass through untouched; text handling could stop at the zero.
  std::vector<uint8_t> bytes{0, 1, 2, 255};
  File::WriteAllBytes(path, bytes);  // the next write works again
  EXPECT_EQ(File::ReadAllBytes(path), bytes);

  // A first write that fails leaves no file at all rather than a partial one.
  File::FailNextWritesForTesting(1);
  EXPECT_THROW(File::WriteAllLines(P("new.dat"), {"a", "b"}), IOError);
  EXPECT_FALSE(File::Exists(P("new.dat")));
}

TEST_F(FilesTest, FailuresThrowReadableErrors) {
  // EXPECT_THROW cannot look at the message, hence the try block; FAIL is reached only when
  // nothing was thrown.
  try {
    File::ReadAllText(P("missing.dat"));
    FAIL();
  } catch (const IOError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.dat"), std::string::npos);
  }
  EXPECT_THROW(File::WriteAllText(P("no/such/folder/x.dat"), "x"), IOError);
  EXPECT_THROW(Directory::GetFiles(P("nowhere")), IOError);
  // On Linux a folder can be opened for reading and only the read itself fails, so checking the
  // open alone would miss this.
  EXPECT_THROW(File::ReadAllBytes(h.dataDir()), IOError);
  EXPECT_NO_THROW(File::Delete(P("never-was")));
}

TEST_F(FilesTest, FoldersAreCreatedListedMovedAndDeleted) {
  Directory::CreateDirectory(P("Ana/deep"));
  Directory::CreateDirectory(P("Ana"));  // already there: fine
  Directory::CreateDirectory(P("Bo"));
  File::WriteAllText(P("Ana/Data.dat"), "1");
  File::WriteAllText(P("Settings.dat"), "1");
  // The vectors are compared in order, and a file system promises none, so the listing has to be
  // sorted. Ana/deep is absent because only direct children count.
  EXPECT_EQ(Directory::GetDirectories(h.dataDir()), (std::vector<std::string>{P("Ana"), P("Bo")}));
  EXPECT_EQ(Directory::GetFiles(h.dataDir()), (std::vector<std::string>{P("Settings.dat")}));
  Directory::Move(P("Ana"), P("removed_Ana"));
  EXPECT_TRUE(File::Exists(P("removed_Ana/Data.dat")));
  EXPECT_THROW(Directory::Move(P("Bo"), P("removed_Ana")), IOError) << "never moves over another folder";
  // The folder still holds deep and Data.dat, so Delete has to remove the contents too.
  Directory::Delete(P("removed_Ana"));
  EXPECT_FALSE(Directory::Exists(P("removed_Ana")));
  File::Move(P("Settings.dat"), P("Settings.old"));
  EXPECT_FALSE(File::Exists(P("Settings.dat")));
  File::Copy(P("Settings.old"), P("Settings.dat"));
  EXPECT_EQ(File::ReadAllText(P("Settings.dat")), "1");
}

TEST(PathTest, PartsOfAPath) {
  EXPECT_EQ(Path::Combine("/data", "Ana"), "/data/Ana");
  EXPECT_EQ(Path::Combine("/data/", "Ana"), "/data/Ana");
  // The / operator of std::filesystem would give "/etc" here; plain joining keeps the result under
  // the first folder.
  EXPECT_EQ(Path::Combine("/data", "/etc"), "/data//etc") << "a second part never replaces the first";
  EXPECT_EQ(Path::GetFileName("/a/b/level3.dat"), "level3.dat");
  EXPECT_EQ(Path::GetFileNameWithoutExtension("/a/b/level3.dat"), "level3");
  // A leading dot starts the name, not an extension; otherwise the result would be empty.
  EXPECT_EQ(Path::GetFileNameWithoutExtension(".hidden"), ".hidden");
  EXPECT_EQ(Path::GetDirectoryName("/a/b/level3.dat"), "/a/b");
  EXPECT_EQ(Path::GetDirectoryName("level3.dat"), "");
}

TEST_F(FilesTest, DataFoldersFollowTheConfiguration) {
  EXPECT_EQ(Application::persistentDataPath(), h.dataDir());
  EXPECT_EQ(Application::levelsPath(), Application::dataPath() + "/levels");
  HarnessConfig hc;
  hc.dataDir = P("fresh/player/data");
  hc.levelsDir = "/somewhere/levels";
  // Built while the fixture's harness is still alive: the Application paths must follow the newer
  // one.
  Harness other(hc);
  EXPECT_EQ(Application::persistentDataPath(), hc.dataDir);
  EXPECT_TRUE(Directory::Exists(hc.dataDir)) << "created on first use";
  EXPECT_EQ(Application::levelsPath(), "/somewhere/levels");
}

}  // namespace
