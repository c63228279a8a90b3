#include "core/ObjectRemover.hpp"

#include "scoring/ComboBehaviour.hpp"

void ObjectRemover::Remove(sb::GameObject* block) {
  (void)block;
}
