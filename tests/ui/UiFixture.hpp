// A headless 1280 x 720 world with one interface canvas, and small builders for the interface tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Harness.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/UiTesting.hpp"

namespace uitest {

// Writes each pointer call it gets into a shared list, as "name:down" and so on.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

inline sb::PointerHandler* Listen(sb::GameObject* go) {
  auto* h = go->AddComponent<sb::PointerHandler>();
  const std::string n = go->name;
  h->onPointerDown = [n](sb::Vector2) { Calls().push_back(n + ":down"); };
  h->onPointerUp = [n](sb::Vector2) { Calls().push_back(n + ":up"); };
  h->onClick = [n](sb::Vector2) { Calls().push_back(n + ":click"); };
  return h;
}

// A rectangle of `size` whose centre sits `offset` from its parent's centre, with an image that takes presses.
inline sb::GameObject* MakeBox(sb::GameObject* parent, const std::string& name, sb::Vector2 offset, sb::Vector2 size,
                               bool raycast = true) {
  auto* go = sb::CreateUiObject(name, parent);
  auto* rt = go->GetComponent<sb::RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(offset);
  go->AddComponent<sb::Image>()->raycastTarget = raycast;
  return go;
}

struct UiFixture : ::testing::Test {
  sb::Harness h;
  sb::GameObject* canvas = nullptr;
  const sb::Vector2 centre{640, 360};

  UiFixture() { Calls().clear(); }
  void SetUp() override { canvas = sb::CreateCanvas("Canvas"); }

  static sb::RectTransform* RT(sb::GameObject* go) { return go->GetComponent<sb::RectTransform>(); }

  sb::GameObject* Box(const std::string& name, sb::GameObject* parent, sb::Vector2 offset, sb::Vector2 size,
                      bool raycast = true) {
    return MakeBox(parent ? parent : canvas, name, offset, size, raycast);
  }

  sb::Button* ButtonAt(const std::string& name, sb::Vector2 offset, sb::Vector2 size, int* clicks,
                       sb::GameObject* parent = nullptr) {
    auto* b = Box(name, parent, offset, size)->AddComponent<sb::Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
};

}  // namespace uitest
