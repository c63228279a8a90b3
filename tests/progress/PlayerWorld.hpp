// A headless world with one player's record on a "GameManager" object and a controller object carrying the
// level timer and the results log, as the building scene has them; Data's per-level fields set for a copy
// level of 12 pieces.
#pragma once

#include <string>

#include "core/Data.hpp"
#include "guidance/HintSystem.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "progress/ChooseLevel.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/PlayerData.hpp"
#include "progress/PlayerInfo.hpp"

struct PlayerWorld {
  sb::Harness h;
  PlayerInfo* pI = nullptr;
  ChooseLevel* chooser = nullptr;
  HintSystem* hints = nullptr;
  sb::GameObject* controller = nullptr;

  explicit PlayerWorld(const std::string& name = "Mia", sb::HarnessConfig config = {}) : h(config) {
    sb::GameObject* gm = sb::GameObject::Create("GameManager");
    gm->tag = "GameManager";
    pI = gm->AddComponent<PlayerInfo>();
    chooser = gm->AddComponent<ChooseLevel>();
    gm->AddComponent<CreateAndReadData>();
    pI->playerName = name;
    controller = sb::GameObject::Create("ScriptObject");
    hints = controller->AddComponent<HintSystem>();
    controller->AddComponent<CreateAndReadData>();
    Data::scriptObject = controller;
    Data::hints = hints;
    Data::pI = pI;
    Data::gameManager = gm;
    Data::editorMode = false;
    Data::copyMode = true;
    Data::symmetryMode = false;
    Data::removePiecesMode = false;
    Data::Mistakes = 0;
    Data::Combo = 0;
    Data::maxCombo = 0;
    Data::comboDiv = 5;
    Data::modelMemberCountText = 12;
    Data::placedTotalMembers = 12;
    Data::numberOfSteps = 0;
    sb::LogRing::Clear();
  }

  std::string Folder() const { return h.dataDir() + "/" + pI->playerName; }
  std::string SkillFile() const { return Folder() + "/Skill.dat"; }
  std::string LogFile() const { return Folder() + "/Data.dat"; }
  PlayerData Stored() const { return PlayerData::FromBytes(sb::File::ReadAllBytes(SkillFile())); }

  // A level ended with this many mistakes of this many pieces in this many seconds.
  void End(bool success, int mistakes, int pieces = 12, float seconds = 10) {
    Data::Mistakes = mistakes;
    Data::modelMemberCountText = pieces;
    Data::placedTotalMembers = pieces;
    hints->time = seconds;
    pI->Save(success, Data::maxCombo);
  }
  int Counter(int m = 0) const { return pI->PlayerData[m][1]; }
  int StoredRank(int m = 0) const { return pI->PlayerData[m][0]; }
};
