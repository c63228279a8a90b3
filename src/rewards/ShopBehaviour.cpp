#include "rewards/ShopBehaviour.hpp"

void ShopBehaviour::ApplyShop(bool startUp) {
  (void)startUp;
}

void ShopBehaviour::ProceedButton() {}
