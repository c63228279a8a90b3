// The level generator makes the packaged levels again, byte for byte: the files in data/levels are its output,
// and nobody has to trust that a hand edit kept every rule.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.hpp"

// Runs the levelgen program as a child process and judges it by its exit code and the files it
// leaves. One test has it fill a scratch folder, then compares that folder with the packaged one,
// first as sorted lists of relative paths and then file by file. The other checks the exit code
// when no folder is given.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A non-empty environment variable wins over the path compiled in, so a moved source tree can be
// tested without a rebuild.
std::string SourceDir() {
  if (const char* env = std::getenv("SB_SOURCE_DIR"); env && *env) return env;
  return SB_SOURCE_DIR;
}

// levelgen is built beside this test program.
std::string LevelgenPath() { return (fs::read_symlink("/proc/self/exe").parent_path() / "levelgen").string(); }

// args[0] must be a path, as posix_spawn does not search PATH. A failed spawn or wait, or a child
// ended by a signal, gives -1, which no real exit code (0 to 255) can equal.
int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> RelativeFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root).string());
  // Directory iteration has no fixed order, so unsorted lists of the same files could compare
  // unequal.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Levelgen, RegeneratesThePackagedLevelsByteForByte) {
  const std::string levelgen = LevelgenPath();
  ASSERT_TRUE(fs::exists(levelgen)) << "build the levelgen program beside the tests: " << levelgen;
  const fs::path out = fs::temp_directory_path() / ("sb-levelgen-" + std::to_string(getpid()));
  // Process ids get reused, and stale files from an earlier run would show up in the listing.
  fs::remove_all(out);
  ASSERT_EQ(RunProgram({levelgen, out.string()}), 0);

  const fs::path packaged = fs::path(SourceDir()) / "data" / "levels";
  const auto made = RelativeFiles(out);
  EXPECT_EQ(made.size(), 340u);
  EXPECT_EQ(made, RelativeFiles(packaged));
  for (const auto& f : made)
    EXPECT_EQ(sb::File::ReadAllBytes((out / f).string()), sb::File::ReadAllBytes((packaged / f).string())) << f;
  fs::remove_all(out);
}

TEST(Levelgen, RefusesToRunWithoutAnOutputFolder) {
  const std::string levelgen = LevelgenPath();
  ASSERT_TRUE(fs::exists(levelgen));
  EXPECT_EQ(RunProgram({levelgen}), 2);
  EXPECT_EQ(RunProgram({levelgen, "--index"}), 2);
}

}  // namespace
