/*
 * Runs the name panel from opening to the reload of the scene. Awake ties the text field to the
 * panel, so each change updates the shown name and the Return key sends it. SendName hands the
 * name to PlayerFolders::CreatePlayer; a refusal is shown and the panel stays open, while success,
 * like Cancel, sets done_, hides the panel and loads the scene again. Once done_ is set, both do
 * nothing.
 */
#include "playerselect/PassPlayerName.hpp"

#include <algorithm>

#include "platform/render/Font.hpp"
#include "playerselect/Languages.hpp"
#include "playerselect/Ref.hpp"
#include "playerselect/ShowPlayerName.hpp"
#include "progress/PlayerFolders.hpp"
#include "progress/PlayerInfo.hpp"

namespace {

constexpr int kPlayerSelectScene = 0;
constexpr int kSmallestFieldFont = 12;

// Gives the role of the message shown to the player; lang::Text then puts it in the current
// language. A refusal without a case of its own gets the message about letters.
const char* RoleOf(PlayerFolders::Refusal r) {
  switch (r) {
    case PlayerFolders::Refusal::Empty:
      return "picker.name.empty";
    case PlayerFolders::Refusal::TooLong:
      return "picker.name.long";
    case PlayerFolders::Refusal::Taken:
      return "picker.name.taken";
    case PlayerFolders::Refusal::NotMade:
      return "picker.name.notmade";
    case PlayerFolders::Refusal::BadLetters:
    case PlayerFolders::Refusal::None:
      break;
  }
  return "picker.name.letters";
}

// The same choice worded for the log, in English whatever the game's language.
const char* ReasonOf(PlayerFolders::Refusal r) {
  switch (r) {
    case PlayerFolders::Refusal::Empty:
      return "empty";
    case PlayerFolders::Refusal::TooLong:
      return "longer than 30 letters";
    case PlayerFolders::Refusal::Taken:
      return "taken";
    case PlayerFolders::Refusal::NotMade:
      return "the folder could not be made";
    case PlayerFolders::Refusal::BadLetters:
    case PlayerFolders::Refusal::None:
      break;
  }
  return "not a plain name";
}

}  // namespace

void PassPlayerName::Awake() {
  if (sb::InputField* f = field.get()) {
    // Taken before any name is shrunk, as the size to return to. Without a text component it stays
    // 0, and UpdateNameShowerName leaves the size alone.
    if (sb::Text* t = f->textComponent.get()) fieldFont_ = t->fontSize;
    f->onValueChanged.AddListener([self = sb::Handle<PassPlayerName>(this)](const std::string&) {
      if (self) self->UpdateNameShowerName();
    });
    // Editing also ends with a press elsewhere (on the panel's close button, say): only the Return key sends.
    f->onEndEdit.AddListener([self = sb::Handle<PassPlayerName>(this)](const std::string&) {
      if (self && sb::Input::GetKeyDown(sb::KeyCode::Return)) self->SendName();
    });
  }
}

bool PassPlayerName::IsOpen() const {
  const ShowPlayerName* s = nameShower.get();
  return s && s->panel && s->panel->activeInHierarchy();
}

void PassPlayerName::OpenNameInput() {
  // In front of everything else of the interface (the settings' gear too).
  gameObject()->transform().SetAsLastSibling();
  if (ShowPlayerName* s = nameShower.get()) s->ShowPanel();
  if (sb::InputField* f = field.get()) {
    f->SetText("");
    f->ActivateInputField();
  }
}

void PassPlayerName::UpdateNameShowerName() {
  // A long name gets smaller letters, so all of it stays inside the field.
  if (sb::InputField* f = field.get())
    if (sb::Text* t = f->textComponent.get(); t && fieldFont_ > 0) {
      // Back to full size first, so that the letters grow again when a long name is shortened.
      t->fontSize = fieldFont_;
      auto* rt = t->gameObject()->GetComponent<sb::RectTransform>();
      sb::text::Font* font = sb::text::Font::Default();
      if (rt && font && !f->text.empty()) {
        sb::TextStyle style;
        style.bold = t->bold;
        style.wrap = false;
        style.fontSizePx = fieldFont_;
        const float w = font->Measure(f->text + "|", style).x, room = rt->rect().width;
        // The width was measured at full size, so the size shrinks in proportion: 40 with a width
        // of 400 and room for 300 gives 30. A width of 1600 would give 7, which is raised to 12.
        if (w > room && room > 0)
          t->fontSize = std::max(kSmallestFieldFont, static_cast<int>(static_cast<float>(fieldFont_) * room / w));
      }
    }
  if (ShowPlayerName* s = nameShower.get()) {
    s->UpdateString(field ? field->text : "");
    // A refusal spoke of the earlier name, so it goes as soon as the name changes.
    s->ShowMessage("");
  }
}

void PassPlayerName::SendName() {
  // The Return key and the OK button both lead here, so a second call after a success must not
  // make another player.
  if (done_ || !IsOpen()) return;
  const std::string typed = field ? field->text : "";
  std::string made;
  const PlayerFolders::Refusal r = PlayerFolders::CreatePlayer(typed, made);
  if (r != PlayerFolders::Refusal::None) {
    sb::Debug::Log(std::string("New player not made: the name is ") + ReasonOf(r));
    if (ShowPlayerName* s = nameShower.get()) s->ShowMessage(lang::Text(RoleOf(r)));
    // The field stays ready for a better name.
    if (sb::InputField* f = field.get(); f && !f->isFocused()) f->ActivateInputField();
    return;
  }
  done_ = true;
  sb::Debug::Log("New player: " + made);
  if (PlayerInfo* info = Ref::pI.get()) info->playerName = made;
  if (ShowPlayerName* s = nameShower.get()) s->HidePanel();
  // The scene starts afresh with a new record, and the list is built again from the folders.
  if (sb::GameObject* gm = Ref::manager.get()) sb::Destroy(gm);
  sb::SceneManager::LoadScene(kPlayerSelectScene);
}

void PassPlayerName::Cancel() {
  if (done_) return;
  // Set before the field is closed: should that end the edit and call SendName, it returns at
  // once.
  done_ = true;
  if (sb::InputField* f = field.get()) f->DeactivateInputField();
  if (ShowPlayerName* s = nameShower.get()) s->HidePanel();
  sb::SceneManager::LoadScene(kPlayerSelectScene);
}
