// The record of the player who is playing now and of the current run of play. It sits on the "GameManager"
// object, which survives scene loads, so the same record goes from the player-selection scene into the
// building scene and from level to level. It keeps in-memory copies of the player's lasting progress and
// applies the rules by which a finished level changes the player's rank; the skill file "Skill.dat" in the
// player's folder stores that progress.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform.hpp"
#include "progress/PlayerData.hpp"

class PlayerInfo : public sb::Behaviour<PlayerInfo> {
 public:
  std::string levelName;
  std::string filePath;
  std::string playerName;
  int32_t gameMode = 0;
  int32_t rank = 0;
  bool sequence = false;
  bool gamePlay = true;
  bool easyLevel = false;
  bool replayLevel = false;
  bool customMode = false;
  int32_t maxGameModes = 50;
  int32_t dataSize = 7;
  int32_t timeSlots = 20;
  int32_t maxInventory = 200;
  int32_t maximumRank = 5;
  int32_t sequenceState = 0;
  float timeLimit = 0;
  bool originalGameManager = true;  // the record the player-selection scene places
  int32_t gamePlayCycle = 0;
  int32_t levelRise = 5;
  bool customShop = true;
  std::array<int32_t, 3> overRideShop{0, 0, 0};
  int32_t loadStars = 0;
  // The last result of the level being played is a win counted in this record. Cleared when a level is read
  // and by every other result; the replay button takes back only such a win.
  bool winRecorded = false;
  // Row = exercise type; columns: stored rank, rise counter, wins, failures, seconds, pieces, mistakes.
  std::array<std::array<int32_t, 7>, 50> PlayerData{};
  int32_t Combo = 0;
  int32_t Stars = 0;
  std::array<std::array<float, 20>, 50> RankTimes{};  // seconds, row = exercise type, column = rank played
  std::array<int32_t, 200> Inventory{};               // item codes in purchase order, ended by the first 0

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  void LoadData();
  void Save(bool success, int combo);
  void RevertSave();
  void CustomSave();
  void InventorySave();

  // The player's folder and skill file. Throw std::invalid_argument for a name that is refused.
  std::string PlayerFolder() const;
  std::string SkillFilePath() const;

  // A player name is a folder name inside the data folder: it must not be empty, "." or "..", and must hold
  // no path separator and no control character. Gives the reason in `why` when refused.
  static bool IsSafePlayerName(std::string_view name, std::string* why = nullptr);

 private:
  bool EnsureFile();
  ::PlayerData BuildRecord(int32_t stars, bool defaultInventory) const;
  void WriteRecord(const ::PlayerData& record) const;
};
