// The shared state of a level in the building scene: class-wide fields that every component reads and writes,
// and the scene references one Data component copies into them at start-up. The combo and the mistakes are
// changed only through their properties `Data::combo` and `Data::mistakes`, whose setters award diamonds,
// update the rings and fail the level at the fifth mistake.
#pragma once

#include <vector>

#include "platform/Platform.hpp"

class Sounds_Basic;
class MusicScript;
class Effects;
class HintSystem;
class TouchScreenCamera;
class ComputerCamera;
class SetGridMembers;
class PiecesList;
class UIScript;
class GameSettings;
class PlayerInfo;

class Data : public sb::Behaviour<Data> {
 public:
  // `Data::combo = n`, `Data::combo += 1`: reads and writes Combo through the setter.
  class ComboProperty {
   public:
    operator int() const;  // NOLINT: reads like the field
    ComboProperty& operator=(int value);
    ComboProperty& operator=(const ComboProperty& other) { return *this = static_cast<int>(other); }
    ComboProperty& operator+=(int d) { return *this = static_cast<int>(*this) + d; }
  };
  // `Data::mistakes = n`, `Data::mistakes += 1`: reads and writes Mistakes through the setter.
  class MistakesProperty {
   public:
    operator int() const;  // NOLINT
    MistakesProperty& operator=(int value);
    MistakesProperty& operator=(const MistakesProperty& other) { return *this = static_cast<int>(other); }
    MistakesProperty& operator+=(int d) { return *this = static_cast<int>(*this) + d; }
  };

  static inline int currentLayer = 1;
  static inline int layerCount = 1;
  static inline int accuracy = 1;
  static inline int gridX = 7;
  static inline int gridZ = 7;
  static inline int modelY = 0;
  static inline std::vector<int> layerMemberCount;    // per layer number (element 0 unused)
  static inline std::vector<int> placedLayerMembers;  // per layer number (element 0 unused)
  static inline int placedWrongMembers = 0;
  static inline int placedTotalMembers = 0;
  static inline int modelMemberCount = 0;
  static inline int modelMemberCountText = 1;
  static inline int numberOfSteps = 0;
  static inline int Combo = 0;
  static inline int maxCombo = 0;
  static inline int Mistakes = 0;
  static inline int maxMistakes = 5;
  static inline int levelsPerWorld = 10;
  static inline bool editorMode = false;
  static inline bool sandBoxMode = false;
  static inline bool removePiecesMode = false;
  static inline bool symmetryMode = false;
  static inline bool copyMode = false;
  static inline int toggleOn = 0;
  static inline int skillLevel = 3;
  static inline float ObjectSize = 1.0f;
  static inline sb::GameObjectRef gridParent;
  static inline sb::GameObjectRef pieceParent;
  static inline sb::GameObjectRef infoParent;
  static inline sb::GameObjectRef scriptObject;
  static inline sb::GameObjectRef mainCamera;
  static inline sb::GameObjectRef cameraAnchor;
  static inline sb::GameObjectRef model;
  static inline sb::GameObjectRef infoModel;
  static inline sb::GameObjectRef gameManager;
  static inline sb::GameObjectRef canvas;
  static inline sb::GameObjectRef canvas3D;
  static inline sb::GameObjectRef pieceHolder;
  static inline sb::GameObjectRef editorCanvas;
  static inline sb::Handle<Sounds_Basic> sounds;
  static inline sb::Handle<MusicScript> music;
  static inline sb::Handle<Effects> effects;
  static inline sb::Handle<HintSystem> hints;
  static inline sb::Handle<TouchScreenCamera> touchScreenCamera;
  static inline sb::Handle<ComputerCamera> computerCamera;
  static inline sb::Handle<SetGridMembers> gridMembers;
  static inline sb::Handle<PiecesList> piecesList;
  static inline sb::Handle<UIScript> UIscript;
  static inline sb::Handle<GameSettings> settings;
  static inline sb::Handle<PlayerInfo> pI;
  static inline int comboDiv = 5;
  static inline bool levelComplete = false;
  static inline bool freeShop = false;
  static inline int framerate = 60;
  static inline float fpsDivider = 1.0f;
  // An animation written as `n` frames runs fpsDivider * n frames, truncated.
  static int Frames(float n) { return static_cast<int>(fpsDivider * n); }

  static ComboProperty combo;
  static MistakesProperty mistakes;

  // Scene references, given by the scene set-up and copied into the class-wide fields by FindReferences.
  sb::GameObjectRef MainCamera;
  sb::GameObjectRef UICanvas;
  sb::GameObjectRef Canvas3D;
  sb::GameObjectRef ScriptObject;
  sb::GameObjectRef CameraAnchor;
  sb::GameObjectRef PieceHolder;
  sb::GameObjectRef EditorCanvas;

  void FindReferences();
  static void ZeroVariables();
  static void layerMemberArray(int newLayer);

  void Start() override;
  bool WantsUpdate() const override { return false; }
};
