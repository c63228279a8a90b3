// Plays simulated children through the real game and writes what they played:
//   simulate PROFILES [--levels N] [--seeds K] [--first-seed S] [--jobs J] [--out DIR] [--levels-dir DIR]
// Every profile is played K times (seeds S .. S+K-1), N levels each, each child from a fresh player, many at once
// (one process per child, J at a time, all cores by default). Writes DIR/levels.csv (every level played),
// DIR/ranks.png (stored rank against levels played) and DIR/summary.md; the players' folders stay in
// DIR/players/ for a look at their files. The same profiles and seeds give the same files, byte for byte.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/Simulation.hpp"
#include "platform/Log.hpp"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::cerr << "usage: simulate PROFILES [--levels N] [--seeds K] [--first-seed S] [--jobs J] [--out DIR] "
               "[--levels-dir DIR]\n";
  return 2;
}

bool ReadInt(const std::string& s, int lo, int hi, int& out) {
  try {
    size_t used = 0;
    const long v = std::stol(s, &used);
    if (used != s.size() || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

struct Job {
  size_t profile;
  uint32_t seed;
  std::string part;  // this child's lines of the CSV
};

// Runs in the child process: plays one child and writes its lines. Exit status 0 when every level was played.
int PlayOne(const app::ChildProfile& p, uint32_t seed, int levels, const fs::path& out, const std::string& levelsDir,
            const std::string& part) {
  sb::LogRing::SetEcho(false);
  const std::string folder = p.name + "_" + std::to_string(seed);
  const app::SimulationRun run = app::SimulateChild(p, seed, levels, (out / "players" / folder).string(), levelsDir);
  std::ofstream f(part, std::ios::binary | std::ios::trunc);
  for (const app::SimulatedLevel& l : run.levels) f << app::LevelsCsvLine(l) << "\n";
  f.close();
  if (!f) return 3;
  if (!run.complete) {
    std::cerr << "simulate: " << folder << ": " << run.problem << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help") return Usage();
  std::string profilesPath = args[0], levelsDir;
  fs::path out = "sim-out";
  int levels = 60, seeds = 10, firstSeed = 1;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) return Usage();
    const std::string& v = args[++i];
    bool ok = true;
    if (a == "--levels") ok = ReadInt(v, 1, 10000, levels);
    else if (a == "--seeds") ok = ReadInt(v, 1, 10000, seeds);
    else if (a == "--first-seed") ok = ReadInt(v, 0, 1 << 30, firstSeed);
    else if (a == "--jobs") ok = ReadInt(v, 1, 1024, jobs);
    else if (a == "--out") out = v;
    else if (a == "--levels-dir") levelsDir = v;
    else ok = false;
    if (!ok) {
      std::cerr << "simulate: bad option " << a << " " << v << "\n";
      return Usage();
    }
  }

  std::vector<app::ChildProfile> profiles;
  try {
    profiles = app::ReadProfiles(profilesPath);
  } catch (const std::exception& e) {
    std::cerr << "simulate: " << e.what() << "\n";
    return 2;
  }
  std::error_code ec;
  fs::create_directories(out / "parts", ec);
  if (ec) {
    std::cerr << "simulate: cannot make " << (out / "parts") << ": " << ec.message() << "\n";
    return 1;
  }

  std::vector<Job> all;
  for (size_t p = 0; p < profiles.size(); ++p)
    for (int s = 0; s < seeds; ++s) {
      const uint32_t seed = static_cast<uint32_t>(firstSeed + s);
      all.push_back({p, seed, (out / "parts" / (profiles[p].name + "_" + std::to_string(seed) + ".csv")).string()});
    }
  const auto start = std::chrono::steady_clock::now();
  std::cerr << "simulate: " << all.size() << " children of " << levels << " levels, " << jobs << " at a time\n";

  // One process a child: the game keeps one world per process, and processes use every core.
  size_t next = 0, done = 0;
  int running = 0, failures = 0;
  while (done < all.size()) {
    while (running < jobs && next < all.size()) {
      const Job& j = all[next++];
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid < 0) {
        std::cerr << "simulate: cannot start a child process\n";
        return 1;
      }
      if (pid == 0) _exit(PlayOne(profiles[j.profile], j.seed, levels, out, levelsDir, j.part));
      ++running;
    }
    int status = 0;
    if (wait(&status) < 0) break;
    --running;
    ++done;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    if (done % 10 == 0 || done == all.size()) std::cerr << "simulate: " << done << " of " << all.size() << " done\n";
  }

  // Gathered in the order of the profiles and seeds, whatever order the children finished in.
  std::vector<app::SimulatedLevel> levelsPlayed;
  std::ofstream csv(out / "levels.csv", std::ios::binary | std::ios::trunc);
  csv << app::LevelsCsvHeader() << "\n";
  for (const Job& j : all) {
    std::ifstream part(j.part, std::ios::binary);
    for (std::string line; std::getline(part, line);) {
      csv << line << "\n";
      // Read back for the summary and the plot.
      std::vector<std::string> f;
      size_t from = 0;
      for (size_t at; (at = line.find(',', from)) != std::string::npos; from = at + 1) f.push_back(line.substr(from, at - from));
      f.push_back(line.substr(from));
      if (f.size() != 10) continue;
      app::SimulatedLevel l;
      l.profile = f[0];
      l.seed = static_cast<uint32_t>(std::stoul(f[1]));
      l.index = std::stoi(f[2]);
      l.exerciseType = std::stoi(f[3]);
      l.rank = std::stoi(f[4]);
      l.levelFile = f[5];
      l.won = f[6] == "won";
      l.mistakes = std::stoi(f[7]);
      l.seconds = std::stod(f[8]);
      l.rankAfter = std::stoi(f[9]);
      levelsPlayed.push_back(l);
    }
  }
  csv.close();
  fs::remove_all(out / "parts", ec);

  std::string error;
  if (!app::PlotRanks(profiles, levelsPlayed, (out / "ranks.png").string(), error)) std::cerr << "simulate: " << error << "\n";
  std::ofstream(out / "summary.md", std::ios::binary | std::ios::trunc)
      << app::SummaryTable(app::Summarise(profiles, levelsPlayed));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cerr << "simulate: wrote " << (out / "levels.csv").string() << ", " << (out / "ranks.png").string() << " and "
            << (out / "summary.md").string() << " in " << seconds << " s\n";
  if (failures) std::cerr << "simulate: " << failures << " children did not play every level\n";
  return failures ? 1 : 0;
}
