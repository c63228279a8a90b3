// The adults' corner of the player-selection scene: the progress graph's button and its view (the table, the
// information panel and the export button), and the practice button with its exercise-type panel. Built after
// the settings, so the buttons line up with the gear.
#pragma once

namespace sb {
class GameObject;
}

namespace scenes {

// `gear` is the settings button (the new buttons stand beside it); `hideWhileGraph` objects are hidden while the
// graph is shown.
void BuildGraphAndPractice(sb::GameObject* canvas, sb::GameObject* scriptObject, sb::GameObject* gear,
                           sb::GameObject* hideWhileGraph);

}  // namespace scenes
