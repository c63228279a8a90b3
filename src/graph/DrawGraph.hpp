// The progress graph of the player-selection scene, for the adults: the graph button turns the camera away from
// the drum to a table on which each child's progress is drawn as curves, the skill level reached against the time
// played. Two views: one exercise type for every player (a colour per player), or one player for all three types
// (red building, green symmetry, blue deconstruction). Every curve carries its name at its end, so the legend is
// never colour alone. The player tags at the left choose the player view; the three headings at the bottom choose
// the exercise type. The information panel beside the table tells how to read it, in the chosen language.
//
// The graph reads the players' skill files and writes nothing (graph/GraphData.hpp).
//
// Objects by name (for play scripts): the button "GraphButton"; the table "TableParent"; the tags "pTag: NAME";
// the headings "Heading_CopyModel", "Heading_Symmetry", "Heading_RemovePieces"; the curves NAME + "_" + type, their
// names "CurveName: " + NAME; the information button "GraphInfoButton", its panel "GraphInfoPanel" with its flag
// "GraphInfoLanguage"; the export button "GraphExportButton" with its message "GraphExportMessage".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "graph/GraphData.hpp"
#include "platform/Platform.hpp"

class DrawGraph : public sb::Behaviour<DrawGraph> {
 public:
  int gridX = graph::kGridX;
  int gridY = graph::kGridY;
  int yFactor = graph::kYFactor;
  float xFactor = 0;
  bool graphView = false;
  bool graphDestroyed = false;
  int playerID = 0;
  int mode = 0;      // exercise type being drawn
  int drawMode = 0;  // 0 exercise-type view, 1 player view; kept when the view closes
  bool turnCycle = false;
  bool finishedDrawing = false;
  std::vector<sb::Color> colors;
  std::vector<std::string> names;  // the players, in the one sorted listing
  int chosenPlayerID = 0;
  int firstDigit = 0;
  int language = 1;  // the language of the information texts: taken from the settings at every opening

  // Scene set-up.
  sb::GameObjectRef root;          // everything of the graph view, on the interface canvas (hidden while closed)
  sb::GameObjectRef view;          // the layer of the table, the tags and the headings, below the information panel
  sb::GameObjectRef graphButton;   // with its picture child "GraphButtonIcon"
  std::shared_ptr<sb::Sprite> homeIco, graphIco;
  std::vector<sb::GameObjectRef> hideWhenOn;  // held weakly: an object destroyed meanwhile is skipped
  sb::GameObjectRef settingsButton;
  sb::GameObjectRef customGameModeButton;
  sb::GameObjectRef infoObj, infoPanel, coverPanel;
  std::vector<std::shared_ptr<sb::Sprite>> flags;  // by language - 1
  std::vector<std::shared_ptr<sb::Sprite>> modeImages;  // the three exercise types' pictures
  sb::GameObjectRef exportMessage;
  sb::GameObjectRef infoMore;  // the arrow saying that the information text goes on below
  bool infoOverflows = false;
  // Where the players' folders are (the game's data folder unless a test gives another).
  std::string dataFolder;

  // The graph as it stands: every player's progress, read when the view opens.
  std::vector<graph::PlayerProgress> progress;
  graph::GraphTable table;  // the table drawn last
  std::string exportFolder;  // where the export button writes (empty: the adult's documents folder)
  sb::GameObjectRef tParent;

  // ---- the graph ----
  void PressDrawGraphButton();
  void GameModeButton(int selectMode);
  void PlayerNameButton(const std::string& passedName);
  void PickPlayers();
  void LaunchDrawing();
  // True once the camera has turned back and the view is shut.
  bool Closed() const { return !graphView && !closing_; }

  // ---- tags and headings ----
  void CreateTag(const std::string& playerName, int index, int count);
  void CreateBanner();
  void DestroyTags();

  // ---- the information panel ----
  void ToggleInfoText();
  void ToggleLanguage();
  void PressInfoButton();
  bool InfoShown() const;

  // ---- export ----
  void PressExportButton();

  // The names and texts of the views.
  static std::string TypeName(int type, int language);

  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine DrawFunction();
  sb::Routine AnimateLine(sb::Handle<sb::RectTransform> line, int id, sb::GameObjectRef dot, bool showPoint,
                          float length, sb::GameObjectRef label, int serial);
  sb::Routine RotateCamera(int dir);
  sb::Routine DestroyTable();
  sb::Routine DelayButtonFunction();
  sb::Routine InfoBannerAnimation(bool turning);
  sb::Routine Interaction(sb::GameObjectRef tag, bool heading);
  void DrawEmptyTable(const graph::GraphTable& table);
  void DrawCurve(const graph::Curve& curve, const std::string& objectName, int serial);
  void PlaceCurveNames();
  void SetHidden(bool hidden);
  void SetButtonIcon(bool home);
  sb::RectTransform* Table() const;
  sb::Vector2 ToScreen(float x, float z) const;  // table units to pixels inside the table

  bool closing_ = false;
  bool infoAnimating_ = false;
  int drawSerial_ = 0;
  int namePx_ = 24;  // the curves' names
  sb::GameObjectRef names_;  // their layer in the table  // a new drawing stops the growth of the one before
  std::vector<std::pair<sb::GameObjectRef, bool>> hidden_;  // what was hidden, and whether it was shown before
  struct CurveEnd {
    sb::GameObjectRef label;
    float y = 0;  // pixels in the table
  };
  std::vector<CurveEnd> ends_;
};
