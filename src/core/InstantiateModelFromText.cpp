#include "core/InstantiateModelFromText.hpp"

void InstantiateModelFromText::InstantiateModel(const std::string& gameMode) {
  (void)gameMode;
}
