// The language choice at the very first start: a flag, the language's name and a heading, two arrows and a button
// to go on. The arrows switch the scene's texts at once; going on stores the language and removes the panel (and
// the cover behind it that keeps every other tap away until then).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.hpp"

class GameSettings;
class LanguagePlayerSelect;

class ChooseLanguagePanel : public sb::Behaviour<ChooseLanguagePanel> {
 public:
  std::vector<std::shared_ptr<sb::Sprite>> flags;  // one per language, in language order
  sb::Handle<sb::Image> flagImg;
  sb::Handle<sb::Text> langText;
  sb::Handle<sb::Text> label;
  int chosenLanguage = 1;
  std::vector<std::string> languageTexts;  // filled from the languages' files when left empty
  std::vector<std::string> labelTexts;
  sb::Handle<GameSettings> settings;
  sb::Handle<LanguagePlayerSelect> sceneTexts;
  sb::GameObjectRef removeWithPanel;  // the cover behind the panel

  void PressButtonLeft();
  void PressButtonRight();
  void PressProceedButton();

  // How many languages the arrows go through: the fewest of the flags, the names, the headings and the settings'
  // languages, so no list is read past its end.
  int LanguageCount() const;
  void Show();

  void Awake() override;
  bool WantsUpdate() const override { return false; }

 private:
  void PlaySelect();
};
