/*
 * Start launches a routine that waits first, then writes only if label and level both exist.
 */
#include "guidance/ShowInfo.hpp"

#include "core/Data.hpp"
#include "progress/PlayerInfo.hpp"

void ShowInfo::Start() { StartRoutine(Show()); }

sb::Routine ShowInfo::Show() {
  co_await sb::WaitForSeconds{2.0f};
  auto* label = text ? text->GetComponent<sb::Text>() : nullptr;
  if (label && Data::pI) label->text = Data::pI->filePath;
}
