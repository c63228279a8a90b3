#include "scoring/FailPanelBehaviour.hpp"

#include "core/Data.hpp"
#include "presentation/Effects.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

constexpr float kPanelDelay = 0.5f;

// The effects' own screen edge, when they keep one.
template <class Fx>
sb::GameObject* EdgeOf(Fx* fx) {
  if constexpr (requires { fx->screenEdge.get(); })
    return fx ? fx->screenEdge.get() : nullptr;
  else
    return nullptr;
}

}  // namespace

void FailPanelBehaviour::Start() {
  if (!checkButton)
    if (auto* check = GetComponent<VictoryCheck>()) checkButton = check->checkButton;
}

void FailPanelBehaviour::OnFail() {
  if (!checkButton)
    if (auto* check = GetComponent<VictoryCheck>()) checkButton = check->checkButton;
  if (checkButton) checkButton->SetActive(false);
  StartRoutine(ShowPanel());
}

sb::Routine FailPanelBehaviour::ShowPanel() {
  co_await sb::WaitForSeconds{kPanelDelay};
  if (panel) panel->SetActive(true);
  sb::GameObject* edge = EdgeOf(Data::effects.get());
  if (!edge) edge = screenEdge.get();
  if (edge) {
    edge->SetActive(true);
    if (auto* img = edge->GetComponent<sb::Image>()) img->color = edgeCol;
  }
}
