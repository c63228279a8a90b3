// Reads the level chosen for the player at the start of every level into the target matrix of
// SetGridMembers, and the header's sizes into Data. The format itself is LevelFile's, shared with the editor's
// writer and the level tools.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.hpp"

class ReadTextFile : public sb::Behaviour<ReadTextFile> {
 public:
  std::string fileName = "level1";
  int numOfDigits = 3;
  int numOfNumbersInOneBlock = 12;
  int numInModelID = 3;
  int numInRotation = 3;
  int accuracy = 0;
  int ySize = 0;
  int xSize = 0;
  int zSize = 0;
  int pieceCount = 0;
  std::string changeLayer = "-------------------layerChange------------------";
  std::string endOfFile = "End_of_File";
  bool loadingFinished = false;
  std::vector<std::string> file;  // the lines read

  // Chooses the level (or keeps it for a replay) and reads it. On a reading error the player goes back to the
  // player-selection scene with a log line, and the answer is false: the start-up stops there.
  bool fileReader();
  // Parses `file` into Data and the target matrix. Throws for a missing or unreadable header, before anything
  // is allocated from it; a failed block is logged and sends the player back once the frame ends.
  void ReadDataFromFile();
  // Stores the blocks of one cell line into target layer y (0-based) and row x.
  void SaveOneLine(const std::string& line, int y, int x);

  bool WantsUpdate() const override { return false; }

 private:
  void BlockFailed();
  int failedBlocks_ = 0;  // blocks of this level that could not be read
};
