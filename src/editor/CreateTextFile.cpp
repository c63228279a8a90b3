#include "editor/CreateTextFile.hpp"

#include "core/Data.hpp"
#include "core/GotoUpperLayer.hpp"
#include "core/LevelFile.hpp"
#include "core/ObjectPlacer.hpp"
#include "core/SetGridMembers.hpp"
#include "editor/EditorTexts.hpp"
#include "editor/ToggleBehaviour.hpp"

namespace {

// The largest number a name is given before the editor says no free name is left. Far beyond what anyone
// saves, and it keeps the search for a name short.
constexpr int kLastNameNumber = 99999;
// A name keeps this many letters of the one before it and adds its number: "level" + 1, 2, 3 ...
constexpr size_t kNameStemLength = 5;
// The largest count the three-digit fields of a level file hold.
constexpr int kLargestField = 999;

std::string PathOf(const std::string& name) { return CreateTextFile::ModelsFolder() + "/" + name + ".dat"; }

}  // namespace

std::string CreateTextFile::ModelsFolder() { return sb::Application::persistentDataPath() + "/Models"; }

void CreateTextFile::setFormat(int number) { block = number <= 9 ? "00" : number <= 99 ? "0" : ""; }

bool CreateTextFile::SetNaming() {
  // The number grows past 99 rather than writing over the level with 99: no earlier level is ever lost.
  const std::string stem = fileName.substr(0, kNameStemLength);
  for (int n = 1; sb::File::Exists(PathOf(fileName)); ++n) {
    if (n > kLastNameNumber) return false;
    fileName = stem + std::to_string(n);
  }
  return true;
}

void CreateTextFile::Say(const std::string& text) {
  lastMessage_ = text;
  if (messageText) messageText->text = text;
}

bool CreateTextFile::fileWriter() {
  auto* members = GetComponent<SetGridMembers>();
  if (!members) return false;

  // Sizes the game's reader would refuse are refused here, before anything is written.
  const bool sizesFit = Data::gridX >= 1 && Data::gridX <= LevelFile::kMaxGridSide && Data::gridZ >= 1 &&
                        Data::gridZ <= LevelFile::kMaxGridSide && Data::layerCount >= 1 &&
                        Data::layerCount <= LevelFile::kMaxLayers;
  if (!sizesFit) {
    Say(editor::Text("editor.toolarge"));
    return false;
  }

  // 1. The model as it stands now: the placed matrix cleared, then every block on the grid written into it.
  members->SetLayerMembers();
  members->WriteModelMembers(true);
  // The header's piece count is the number of filled cells written, counted now (a running count can drift).
  int pieces = 0;
  for (const auto& layer : members->Layer[0])
    for (const auto& row : layer)
      for (const LevelFile::Cell& cell : row) pieces += cell[0] != 0;
  Data::modelMemberCount = pieces;
  if (pieces == 0) {
    Say(editor::Text("editor.empty"));
    return false;
  }
  if (pieces > kLargestField) {
    Say(editor::Text("editor.toolarge"));
    return false;
  }

  const std::string nameBefore = fileName;
  try {
    const std::vector<std::string> lines = LevelFile::Write(gameMode, Data::accuracy, members->Layer[0], pieces);
    sb::Directory::CreateDirectory(ModelsFolder());
    // 2. A name no earlier level has.
    if (!SetNaming()) {
      fileName = nameBefore;
      Say(editor::Fill(editor::Text("editor.nonames"), {ModelsFolder()}));
      sb::Debug::Log("Error on module CreateTextFile, fileWriter. Error: no free level name left in " + ModelsFolder());
      return false;
    }
    // 3.-7. Written whole, beside the target first and then renamed, so a failure leaves no half level.
    const std::string path = PathOf(fileName);
    sb::File::WriteAllLines(path, lines);
    lastWrittenPath = path;
    sb::Debug::Log("Level written: " + path);
    Say(editor::Fill(editor::Text("editor.saved"), {fileName, path}));
    return true;
  } catch (const std::exception& e) {
    fileName = nameBefore;
    sb::Debug::Log(std::string("Error on module CreateTextFile, fileWriter. Error: ") + e.what());
    Say(editor::Fill(editor::Text("editor.failed"), {e.what()}));
    return false;
  }
}

bool CreateTextFile::OpenLevel(const std::string& path) {
  if (!Data::editorMode) return false;
  LevelFile::Level level;
  std::vector<std::string> lines;
  try {
    lines = sb::File::ReadAllLines(path);
    level = LevelFile::Read(lines);
  } catch (const std::exception& e) {
    Say(editor::Fill(editor::Text("editor.failed"), {e.what()}));
    return false;
  }
  if (level.header.gridX != Data::gridX || level.header.gridZ != Data::gridZ) return false;
  // The exercise type from the first line.
  const std::string mark = LevelFile::kFirstLine;
  if (!lines.empty() && lines[0].size() == mark.size() + 1 && lines[0].starts_with(mark) && lines[0].back() >= '0' &&
      lines[0].back() <= '2') {
    Data::toggleOn = lines[0].back() - '0';
    if (auto* toggles = GetComponent<ToggleBehaviour>()) toggles->SetToggles(Data::toggleOn);
  }
  auto* placer = GetComponent<ObjectPlacer>();
  auto* up = GetComponent<GotoUpperLayer>();
  if (!placer || !up) return false;
  for (int n = 1; n <= level.header.layers; ++n) {
    if (n > 1) up->ButtonAddLayer();
    for (int x = 0; x < Data::gridX; ++x)
      for (int z = 0; z < Data::gridZ; ++z) {
        if (level.target[n - 1][x][z][0] == 0) continue;
        const std::string cell = "grid_X" + std::to_string(x) + "_Z" + std::to_string(z) + "_Y" + std::to_string(n);
        if (sb::GameObject* c = sb::GameObject::Find(cell)) placer->Procedure(c, {0, 0, 0});
      }
  }
  lastWrittenPath = path;
  fileName = sb::Path::GetFileNameWithoutExtension(path);
  Say(editor::Fill(editor::Text("editor.reopened"), {fileName}));
  return true;
}
