#include "scoring/QuitModelingButton.hpp"

#include "core/Data.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "playerselect/Languages.hpp"
#include "progress/GameSettings.hpp"

namespace {

constexpr int kPlayerSelectScene = 0;
constexpr float kLeaveDelay = 0.5f;
constexpr size_t kLanguageSetting = 4;

template <class Settings>
int LanguageOf(Settings* s) {
  if (!s) return 0;
  if constexpr (requires { s->ReturnLanguage(); })
    return s->ReturnLanguage();
  else
    return s->settings[kLanguageSetting];
}

}  // namespace

void QuitModelingButton::Quit(bool flag) {
  (void)flag;
  // One press leaves; pressing again while the scene changes does nothing more.
  if (leaving_) return;
  leaving_ = true;
  if (loadingIndicator) {
    sb::GameObject* canvas = Data::canvas ? Data::canvas.get() : sb::GameObject::FindWithTag("UICanvas");
    sb::GameObject* shown = sb::Instantiate(loadingIndicator.get(), canvas ? &canvas->transform() : nullptr, false);
    if (shown) {
      shown->SetActive(true);
      shown->transform().SetAsLastSibling();
      const int language = LanguageOf(Data::settings.get());
      // Any stored value reads: 0 and values out of range in English.
      const std::string text = lang::TextIn("loading", language);
      for (sb::Text* t : shown->GetComponentsInChildren<sb::Text>(true)) t->text = text;
    }
  }
  if (auto* s = Data::sounds.get()) s->Select(0);
  StartRoutine(Leave());
}

sb::Routine QuitModelingButton::Leave() {
  co_await sb::WaitForSeconds{kLeaveDelay};
  sb::SceneManager::LoadScene(kPlayerSelectScene);
}
