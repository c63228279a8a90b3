/*
 * Implements the setters behind the two counters, the copying of one component's scene references
 * into the class-wide fields, and the reset for a new level. Assigning mistakes first assigns zero
 * to combo, so a single mistake runs both setters before the fail check. The setters reach other
 * components through the handles that FindReferences fills; where one is empty, the number still
 * changes and that side effect is skipped.
 */
#include "core/Data.hpp"

#include "camera/TouchScreenCamera.hpp"
#include "core/PiecesList.hpp"
#include "core/SetGridMembers.hpp"
#include "guidance/HintSystem.hpp"
#include "presentation/Effects.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/GameSettings.hpp"
#include "progress/PlayerInfo.hpp"
#include "scoring/ComboBehaviour.hpp"
#include "scoring/FailPanelBehaviour.hpp"
#include "scoring/UIScript.hpp"

Data::ComboProperty Data::combo;
Data::MistakesProperty Data::mistakes;

namespace {

template <class T>
T* OnController() {
  sb::GameObject* so = Data::scriptObject.get();
  return so ? so->GetComponent<T>() : nullptr;
}

}  // namespace

Data::ComboProperty::operator int() const { return Data::Combo; }

Data::ComboProperty& Data::ComboProperty::operator=(int value) {
  const int old = Data::Combo;
  // Stored before the calls below, so code they run reads the new value. Zero is kept out of the
  // diamond test because 0 % comboDiv is 0, and a reset would otherwise earn one.
  Data::Combo = value;
  // Every comboDiv-th right action in a row earns a diamond.
  if (value != 0 && Data::comboDiv != 0 && value % Data::comboDiv == 0)
    if (auto* cb = OnController<ComboBehaviour>()) cb->GetDiamond();
  // Only the direction is passed on: a drop from 7 to 0 is one call with -1, and assigning the
  // same value makes no call.
  if (value < old) {
    if (auto* ui = Data::UIscript.get()) ui->AdjustCombo(-1);
  } else if (value > old) {
    if (auto* ui = Data::UIscript.get()) ui->AdjustCombo(+1);
  }
  return *this;
}

Data::MistakesProperty::operator int() const { return Data::Mistakes; }

Data::MistakesProperty& Data::MistakesProperty::operator=(int value) {
  // Any assignment breaks the run, whatever value is written.
  Data::combo = 0;
  Data::Mistakes = value;
  if (auto* h = Data::hints.get()) h->InstantClue();
  PlayerInfo* pI = Data::pI.get();
  // Practice levels count mistakes but never fail.
  if (pI && pI->customMode) return *this;
  if (auto* ui = Data::UIscript.get()) ui->SetMistakes();
  // Only reaching the limit exactly fails the level: a larger value set directly (a skipped level) does not.
  if (Data::Mistakes == Data::maxMistakes) {
    // Results are recorded only while the record says so, as for a win.
    if (pI && pI->gamePlay) {
      pI->Save(false, Data::maxCombo);
      if (auto* log = OnController<CreateAndReadData>()) log->WriteDataFile(false);
    }
    if (auto* s = Data::sounds.get()) s->Failure(true);
    if (auto* fail = OnController<FailPanelBehaviour>()) fail->OnFail();
    if (auto* cam = Data::touchScreenCamera.get()) cam->FailCameraDrive();
  }
  return *this;
}

void Data::FindReferences() {
  canvas = UICanvas;
  canvas3D = Canvas3D;
  scriptObject = ScriptObject;
  mainCamera = MainCamera;
  cameraAnchor = CameraAnchor;
  pieceHolder = PieceHolder;
  editorCanvas = EditorCanvas;
  sounds = GetComponent<Sounds_Basic>();
  effects = GetComponent<Effects>();
  hints = GetComponent<HintSystem>();
  gridMembers = GetComponent<SetGridMembers>();
  UIscript = GetComponent<UIScript>();
  settings = GetComponent<GameSettings>();
  // These two lookups read the static references, so the copies above must come first.
  touchScreenCamera = mainCamera ? mainCamera->GetComponent<TouchScreenCamera>() : nullptr;
  piecesList = pieceHolder ? pieceHolder->GetComponent<PiecesList>() : nullptr;
  sb::GameObject* gm = sb::GameObject::FindWithTag("GameManager");
  gameManager = gm;
  pI = gm ? gm->GetComponent<PlayerInfo>() : nullptr;
  if (pI) pI->originalGameManager = false;
}

void Data::ZeroVariables() {
  levelComplete = false;
  combo = 0;
  // The setter also asks for a clue and refreshes the display, so it is left alone when the count
  // is already zero.
  if (Mistakes != 0) mistakes = 0;
  currentLayer = 1;
  layerCount = 1;
  placedWrongMembers = 0;
  placedTotalMembers = 0;
  modelMemberCount = 0;
  numberOfSteps = 0;
  // The longest run belongs to one level: without this reset a level would save the best run of an
  // earlier one.
  maxCombo = 0;
  editorMode = false;
  sandBoxMode = false;
  removePiecesMode = false;
  symmetryMode = false;
  copyMode = false;
  if (auto* h = hints.get()) h->time = 0;
}

// Zero rebuilds both lists with modelY + 1 zeros, so that layer n sits at index n: modelY 3 gives
// indices 0 to 3. Any other argument appends one entry whatever its value, so layers must be added
// in order.
void Data::layerMemberArray(int newLayer) {
  if (newLayer == 0) {
    const size_t n = static_cast<size_t>(std::max(modelY, 0)) + 1;
    layerMemberCount.assign(n, 0);
    placedLayerMembers.assign(n, 0);
  } else {
    layerMemberCount.push_back(0);
    placedLayerMembers.push_back(0);
  }
}

void Data::Start() {
  if (editorMode) return;
  // Without a player record the divisor keeps its previous value.
  if (PlayerInfo* p = pI.get()) comboDiv = p->rank < 4 ? 6 : 3;
}
