// The level editor's writer of level files: the "CreateTextFile_Button" writes the model on the grid as a level
// into the Models folder of the writable data folder, under a name no earlier level has, and says on the editor
// canvas (and in the log) where it went or why it could not.
#pragma once

#include <string>

#include "platform/Platform.hpp"

class CreateTextFile : public sb::Behaviour<CreateTextFile> {
 public:
  std::string fileName = "level1";
  std::string block;         // the padding put before the number being written
  sb::GameObjectRef canvas;  // not used
  std::string firstLine = "GameMode:";
  int gameMode = 0;                  // the exercise type chosen with the toggles
  sb::Handle<sb::Text> messageText;  // where the editor canvas tells what happened (scene set-up)
  std::string lastWrittenPath;       // the level written last, which the play button plays

  // The "CreateTextFile_Button": writes the model. False when nothing was written (the message says why).
  bool fileWriter();
  // Picks the output name: from fileName, the first name whose file does not exist yet. False when no free
  // name is left.
  bool SetNaming();
  void setFormat(int number);

  // Builds a made level in the editor, layer by layer, on a grid of its size (which the start-up made): the
  // designer goes on with it, and "Play it" plays it again. False with a message when it cannot be read.
  bool OpenLevel(const std::string& path);

  // Shows a message on the editor canvas.
  void Say(const std::string& text);
  std::string lastMessage() const { return lastMessage_; }

  // Where made levels go: the writable data folder's "Models".
  static std::string ModelsFolder();

  bool WantsUpdate() const override { return false; }

 private:
  std::string lastMessage_;
};
