#include "progress/PlayerInfo.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/Data.hpp"
#include "guidance/HintSystem.hpp"
#include "progress/PlayerFolders.hpp"
#include "progress/SaveHistory.hpp"

namespace {

constexpr const char* kSkillFile = "Skill.dat";
// The three first styles, one of each kind, owned and in use: what a new player's blocks look like.
constexpr int32_t kDefaultColour = 21000;
constexpr int32_t kDefaultTexture = 22000;
constexpr int32_t kDefaultSurface = 23000;

// Moves a skill file that cannot be read out of the way, beside itself, so that nothing of it is lost and a
// parent can still send it in. Returns the new path.
// A folder where the skill file belongs is moved aside the same way.
std::string KeepAside(const std::string& path) {
  const bool folder = sb::Directory::Exists(path);
  for (int n = 1;; ++n) {
    std::string aside = path + ".damaged-" + std::to_string(n);
    if ((!sb::File::Exists(aside) && !sb::Directory::Exists(aside)) || n >= 1000) {
      if (folder)
        sb::Directory::Move(path, aside);
      else
        sb::File::Move(path, aside);
      return aside;
    }
  }
}

}  // namespace

bool PlayerInfo::IsSafePlayerName(std::string_view name, std::string* why) {
  return PlayerFolders::IsSafeFolderName(name, why);
}

std::string PlayerInfo::PlayerFolder() const { return PlayerFolders::FolderOf(playerName); }

std::string PlayerInfo::SkillFilePath() const { return sb::Path::Combine(PlayerFolder(), kSkillFile); }

void PlayerInfo::Awake() {
  Stars = 0;
  sb::DontDestroyOnLoad(gameObject());
  // When the player-selection scene is loaded again, its own fresh record replaces the one carried back.
  auto managers = sb::GameObject::FindGameObjectsWithTag("GameManager");
  if (managers.size() > 1) {
    for (sb::GameObject* o : managers) {
      auto* info = o->GetComponent<PlayerInfo>();
      if (!info) continue;
      if (!info->originalGameManager) {
        sb::Destroy(o);
        break;
      }
      if (o != gameObject()) sb::Destroy(o);
    }
  }
}

::PlayerData PlayerInfo::BuildRecord(int32_t stars, bool defaultInventory) const {
  ::PlayerData rec;
  for (int i = 0; i < ::PlayerData::kRows; ++i)
    for (int j = 0; j < ::PlayerData::kRankColumns; ++j) rec.rank.at(i, j) = PlayerData[i][j];
  rec.combo = Combo;
  rec.stars = stars;
  for (int i = 0; i < ::PlayerData::kRows; ++i)
    for (int j = 0; j < ::PlayerData::kTimeColumns; ++j) rec.skillTime.at(i, j) = RankTimes[i][j];
  std::copy(Inventory.begin(), Inventory.end(), rec.inventory.begin());
  if (defaultInventory && rec.inventory[0] == 0) {
    rec.inventory[0] = kDefaultColour;
    rec.inventory[1] = kDefaultTexture;
    rec.inventory[2] = kDefaultSurface;
  }
  return rec;
}

// The file is replaced whole and atomically: a failed write leaves the previous file as it was.
void PlayerInfo::WriteRecord(const ::PlayerData& record) const {
  sb::File::WriteAllBytes(SkillFilePath(), record.ToBytes());
}

bool PlayerInfo::EnsureFile() {
  const std::string folder = PlayerFolder();
  if (!sb::Directory::Exists(folder)) sb::Directory::CreateDirectory(folder);
  if (!sb::File::Exists(SkillFilePath())) WriteRecord(::PlayerData());
  return sb::File::Exists(SkillFilePath());
}

void PlayerInfo::LoadData() {
  const std::string folder = PlayerFolder();
  const std::string path = SkillFilePath();
  // A player whose folder went missing gets it back rather than an error at every level start.
  if (!sb::Directory::Exists(folder)) sb::Directory::CreateDirectory(folder);
  ::PlayerData record;
  try {
    // A folder in the skill file's place is as unreadable as a damaged file, and is kept aside like one.
    if (sb::Directory::Exists(path)) throw sb::IOError("'" + path + "' is a folder, not a skill file");
    if (!sb::File::Exists(path)) WriteRecord(::PlayerData());
    record = ::PlayerData::FromBytes(sb::File::ReadAllBytes(path));
  } catch (const std::exception& e) {
    // A damaged skill file must not lock the child out: keep it aside, start from a fresh record, go on.
    record = ::PlayerData();
    try {
      const std::string aside = KeepAside(path);
      sb::Debug::LogWarning("Skill file of player '" + playerName + "' could not be read (" + e.what() + "); kept as " +
                            sb::Path::GetFileName(aside) + ", starting from a fresh record.");
      WriteRecord(record);
    } catch (const std::exception& e2) {
      // Left where it is and not overwritten: the fresh record lives in memory only until a save.
      sb::Debug::LogWarning("Skill file of player '" + playerName + "' could not be read (" + e.what() +
                            ") nor kept aside (" + e2.what() + "); starting from a fresh record.");
    }
  }

  Stars = record.stars;
  loadStars = record.stars;
  const int rows = std::min({maxGameModes, ::PlayerData::kRows, record.rank.rows});
  const int cols = std::min({dataSize, ::PlayerData::kRankColumns, record.rank.columns});
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) PlayerData[i][j] = record.rank.at(i, j);
  const int items = std::min({maxInventory, ::PlayerData::kInventorySize, static_cast<int>(record.inventory.size())});
  for (int i = 0; i < items; ++i) Inventory[i] = record.inventory[i];
  const int timeRows = std::min({maxGameModes, ::PlayerData::kRows, record.skillTime.rows});
  const int timeCols = std::min({timeSlots, ::PlayerData::kTimeColumns, record.skillTime.columns});
  for (int i = 0; i < timeRows; ++i)
    for (int j = 0; j < timeCols; ++j) RankTimes[i][j] = record.skillTime.at(i, j);
}

void PlayerInfo::Save(bool success, int combo) {
  winRecorded = false;
  try {
    if (!EnsureFile()) return;
    const int m = gameMode;
    if (m < 0 || m >= static_cast<int>(PlayerData.size()))
      throw std::out_of_range("exercise type " + std::to_string(m) + " has no row in the player record");
    if (rank < 0 || rank >= static_cast<int>(RankTimes[m].size()))
      throw std::out_of_range("rank " + std::to_string(rank) + " has no column in the play times");
    auto& P = PlayerData[m];
    const int pieces = Data::modelMemberCountText;
    const float seconds = Data::hints ? Data::hints->time : 0.0f;
    const int mistakes = Data::Mistakes;

    winRecorded = success;  // counted in the record from here on, even if the write below fails
    if (success)
      P[2] += 1;
    else
      P[3] += 1;

    // Rise counter, in 32-bit floats: 2 mistakes of 12 pieces is exactly one sixth and counts. A level
    // without pieces never counts (its ratios are not finite).
    const bool counts = pieces != 0 && static_cast<float>(mistakes) / static_cast<float>(pieces) <= 0.16666667f &&
                        success && seconds / static_cast<float>(pieces) < 1.5f && !easyLevel;
    if (counts) {
      P[1] += 1;
    } else if (success) {
      sb::Debug::LogVerbose("Didn't count win");
    } else {
      P[1] -= 2;
      if (P[1] < 0) P[1] = 0;
    }
    if (P[1] > levelRise) {
      P[0] += 1;
      P[1] = 0;
    }
    if (P[0] > maximumRank) {
      P[0] = maximumRank;
      P[1] = levelRise;
    }
    if (P[0] < 0) P[0] = 0;

    RankTimes[m][rank] += seconds;
    P[4] += static_cast<int32_t>(seconds);
    if (Data::copyMode || Data::symmetryMode)
      P[5] += Data::placedTotalMembers;
    else if (Data::removePiecesMode)
      P[5] += std::max(0, Data::numberOfSteps - mistakes);  // wrong checks are mistakes without a step
    P[6] += mistakes;
    if (Combo < combo) Combo = combo;

    WriteRecord(BuildRecord(Stars, /*defaultInventory=*/true));
  } catch (const std::exception& e) {
    sb::Debug::Log(std::string("Error on Module SavePlayerData") + e.what());
  }
}

void PlayerInfo::RevertSave() {
  easyLevel = true;
  replayLevel = true;
  // Only a win that was counted can be taken back: a win that was never recorded (results not kept for this
  // level) leaves the wins, the stars and the world history as they are.
  if (!winRecorded) {
    sb::Debug::Log("Replay without a recorded win: nothing to take back");
    return;
  }
  winRecorded = false;
  // The replay must still start when a file cannot be written: each half logs its error and the caller goes
  // on to load the level again.
  try {
    if (!sb::File::Exists(SkillFilePath())) return;
    if (gameMode >= 0 && gameMode < static_cast<int>(PlayerData.size())) PlayerData[gameMode][2] -= 1;
    WriteRecord(BuildRecord(loadStars, /*defaultInventory=*/false));
  } catch (const std::exception& e) {
    sb::Debug::Log(std::string("Error on Module RevertSave") + e.what());
    return;
  }
  try {
    sb::GameObject* so = Data::scriptObject.get();
    if (auto* history = so ? so->GetComponent<SaveHistory>() : nullptr) history->RevertPlayedLevel();
  } catch (const std::exception& e) {
    sb::Debug::Log(std::string("Error on Module RevertSave, RevertPlayedLevel") + e.what());
  }
}

void PlayerInfo::CustomSave() {
  if (!EnsureFile()) return;
  if (gameMode < 0 || gameMode >= static_cast<int>(PlayerData.size()))
    throw std::out_of_range("exercise type " + std::to_string(gameMode) + " has no row in the player record");
  auto& P = PlayerData[gameMode];
  P[0] = rank;
  if (P[0] > maximumRank) {
    P[0] = maximumRank;
    P[1] = levelRise;
  }
  if (P[0] < 0) P[0] = 0;
  WriteRecord(BuildRecord(Stars, /*defaultInventory=*/true));
}

void PlayerInfo::InventorySave() {
  try {
    if (!EnsureFile()) return;
    WriteRecord(BuildRecord(Stars, /*defaultInventory=*/false));
  } catch (const std::exception& e) {
    sb::Debug::Log(std::string("Error on Module SaveInventory") + e.what());
  }
}
