// Makes a class of players with plausible progress in a data folder, for trying the progress graph, its export and
// their benchmarks by hand: classroom DIR [N] writes N players (default 30), each with a skill file and a results
// log. Names come from a fixed list with letters such as Ä, Ö and Ñ; the numbers come from a fixed seed, so every
// run makes the same class. Existing players of the same names are overwritten, so give it a folder of its own.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/Files.hpp"
#include "progress/PlayerData.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: classroom DIR [N]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int n = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
  static const std::vector<std::string> kNames = {
      "VÄINÖ", "NÚÑEZ", "AINO", "LEO", "MIA", "ÖRJAN", "SOFÍA", "EETU", "LUCÍA", "ONNI", "EMMA", "MATEO", "ELLA",
      "JÜRGEN", "IIDA", "PABLO", "NOOA", "ALBA", "SIIRI", "HUGO", "LINNEA", "DANIEL", "ISLA", "ÄLLI", "VERA",
      "MARTÍN", "HELMI", "OLIVIA", "TOIVO", "INÉS", "KAAPO", "LOLA", "VILJA", "ÁLVARO", "SAGA"};
  std::mt19937 rng(7);
  for (int i = 0; i < n; ++i) {
    std::string name = kNames[static_cast<size_t>(i) % kNames.size()];
    if (i >= static_cast<int>(kNames.size())) name += " " + std::to_string(i / static_cast<int>(kNames.size()) + 1);
    const std::string folder = dir + "/" + name;
    sb::Directory::CreateDirectory(folder);
    PlayerData d;
    d.stars = static_cast<int>(rng() % 60);
    std::string log;
    for (int m = 0; m < 3; ++m) {
      const int rank = static_cast<int>(rng() % 6);
      int wins = 0, fails = 0;
      std::string section;
      for (int r = 0; r <= rank; ++r) {
        d.skillTime.at(m, r) = static_cast<float>(40 + rng() % 400);
        const int w = 3 + static_cast<int>(rng() % 6), f = static_cast<int>(rng() % 3);
        wins += w, fails += f;
        log += std::to_string(m) + "_" + std::to_string(r) + "\n";
        for (int k = 0; k < w + f; ++k) log += (k < w ? "+level" : "-level") + std::to_string(1 + rng() % 20) + "\n";
      }
      d.rank.at(m, 0) = rank;
      d.rank.at(m, 1) = static_cast<int>(rng() % 5);
      d.rank.at(m, 2) = wins;
      d.rank.at(m, 3) = fails;
      d.rank.at(m, 4) = static_cast<int>(d.skillTime.at(m, 0));
      d.rank.at(m, 5) = wins * 8;
      d.rank.at(m, 6) = fails * 3 + static_cast<int>(rng() % 10);
    }
    sb::File::WriteAllBytes(folder + "/Skill.dat", d.ToBytes());
    sb::File::WriteAllText(folder + "/Data.dat", log + "End_Of_File\n");
  }
  std::printf("%d players in %s\n", n, dir.c_str());
  return 0;
}
