#include "scoring/FailPanelBehaviour.hpp"

void FailPanelBehaviour::OnFail() {}
