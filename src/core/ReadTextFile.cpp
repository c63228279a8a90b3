#include "core/ReadTextFile.hpp"

#include <stdexcept>

#include "core/Data.hpp"
#include "core/LevelFile.hpp"
#include "core/SetGridMembers.hpp"
#include "progress/ChooseLevel.hpp"
#include "progress/PlayerInfo.hpp"

namespace {
constexpr int kPlayerSelectScene = 0;
}

bool ReadTextFile::fileReader() {
  PlayerInfo* pI = Data::pI.get();
  try {
    if (!pI) throw std::runtime_error("no player record");
    pI->winRecorded = false;  // a new level (or a replay) has no result yet
    if (pI->replayLevel) {
      pI->replayLevel = false;  // the same level again: keep filePath
    } else {
      sb::GameObject* gm = Data::gameManager.get();
      auto* chooser = gm ? gm->GetComponent<ChooseLevel>() : nullptr;
      if (!chooser) throw std::runtime_error("no level chooser on the game manager");
      chooser->GetFileName();
    }
    // The packaged levels are ordinary files on every platform this game is built for.
    if (!sb::File::Exists(pI->filePath)) throw sb::IOError("no level file at '" + pI->filePath + "'");
    file = sb::File::ReadAllLines(pI->filePath);
    ReadDataFromFile();
  } catch (const std::exception& e) {
    sb::SceneManager::LoadScene(kPlayerSelectScene);
    sb::Debug::Log("File reading error. Level name: '" + (pI ? pI->levelName : std::string()) +
                   "'. Module: BuildModelFromText. Exception: " + e.what());
    return false;
  }
  return true;
}

// Once per level: one long row beyond the grid would otherwise give a line and a scene request per block.
void ReadTextFile::BlockFailed() {
  ++failedBlocks_;
  if (failedBlocks_ > 1) return;
  sb::Debug::Log("setgrid exception on module BuildModelFromText");
  sb::SceneManager::LoadScene(kPlayerSelectScene);
}

void ReadTextFile::ReadDataFromFile() {
  // The header is checked (sizes within LevelFile's limits, at least one layer) before the matrix is made.
  LevelFile::Level level = LevelFile::Read(file, [this](const std::string&) { BlockFailed(); });
  const LevelFile::Header& h = level.header;
  accuracy = h.accuracy;
  ySize = h.layers;
  xSize = h.gridX;
  zSize = h.gridZ;
  // The check compares the pieces built with this count, so it must be the cells the file really holds: a
  // header that says more could never be won, one that says less would be won before the model is whole.
  pieceCount = level.pieceCells;
  if (h.pieces != level.pieceCells) {
    sb::Debug::LogWarning("Level header of '" + (Data::pI ? Data::pI->levelName : std::string()) + "' gives " +
                          std::to_string(h.pieces) + " pieces, its cells hold " + std::to_string(level.pieceCells) +
                          "; the cells count.");
  }
  Data::accuracy = accuracy;
  Data::modelY = ySize;
  Data::gridX = xSize;
  Data::modelMemberCountText = pieceCount;
  Data::gridZ = zSize;
  auto* grid = GetComponent<SetGridMembers>();
  if (!grid) throw std::runtime_error("no SetGridMembers beside the level reader");
  grid->setForReading(ySize, xSize, zSize);
  grid->Layer[1] = std::move(level.target);
  loadingFinished = level.sawEndMarker;
  if (failedBlocks_ > 1) sb::Debug::LogWarning(std::to_string(failedBlocks_) + " blocks of the level could not be read.");
}

void ReadTextFile::SaveOneLine(const std::string& line, int y, int x) {
  auto* grid = GetComponent<SetGridMembers>();
  if (!grid) return;
  LevelFile::Matrix& target = grid->Layer[1];
  // Each block keeps its own place in the line: after a failed block the next one still lands at its own z.
  int b = 0;
  for (size_t p = 0; p < line.size(); p += static_cast<size_t>(numOfNumbersInOneBlock), ++b) {
    try {
      if (y < 0 || y >= static_cast<int>(target.size()) || x < 0 || x >= static_cast<int>(target[y].size()) ||
          b >= static_cast<int>(target[y][x].size()))
        throw LevelFile::FormatError("block outside the level's sizes");
      const std::array<int, 4> block = LevelFile::ParseBlock(line, p);
      std::copy(block.begin(), block.end(), target[y][x][b].begin());
    } catch (const LevelFile::FormatError&) {
      BlockFailed();
    }
  }
}
