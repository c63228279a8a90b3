// The adaptive level choice, beside PlayerInfo on the "GameManager" object: which exercise type comes next,
// at which rank, and which numbered level of that rank. The types take turns in blocks of three wins, players
// of rank 2 and above are regularly offered easier levels, and within a rank the levels are played in order, a
// failed level being retried once.
#pragma once

#include <map>
#include <string>

#include "platform/Platform.hpp"

class PlayerInfo;

class ChooseLevel : public sb::Behaviour<ChooseLevel> {
 public:
  // Level files per exercise type and rank; key = type + "_" + rank.
  std::map<std::string, int> levelCountDict{
      {"0_0", 15}, {"0_1", 15}, {"0_2", 20}, {"0_3", 25}, {"0_4", 15}, {"0_5", 15},
      {"1_0", 15}, {"1_1", 15}, {"1_2", 20}, {"1_3", 25}, {"1_4", 25}, {"1_5", 25},
      {"2_0", 15}, {"2_1", 15}, {"2_2", 25}, {"2_3", 25}, {"2_4", 15}, {"2_5", 15},
  };
  int repeatGameMode = 3;
  static constexpr const char* _level = "level";
  static constexpr const char* _extension = ".dat";

  // Chooses type, rank and file of the next level and stores them in the PlayerInfo beside it. Throws when no
  // level can be named (a type or rank without levels), which the level reader turns into its reading error.
  void GetFileName();
  void FindNextLevelToPlay(int gameMode);
  void CheckNextLevel(std::string& level) const;
  static bool CheckIfNumber(const std::string& check);

  bool WantsUpdate() const override { return false; }

 private:
  PlayerInfo& Record() const;
};
