// Small components for the platform tests: one that writes each lifecycle call into a shared journal.
#pragma once

#include "platform/Platform.hpp"

#include <string>
#include <vector>

namespace sbtest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

struct Probe : sb::Behaviour<Probe> {
  std::string label;
  int updates = 0;
  explicit Probe(std::string l = "") : label(std::move(l)) {}
  void Note(const char* what) { Journal().push_back(label + "." + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnMouseDown() override { Note("OnMouseDown"); }
  void OnMouseUpAsButton() override { Note("OnMouseUpAsButton"); }
};

// A game object with a probe, under `parent` when given.
inline sb::GameObject* MakeProbed(const std::string& name, sb::GameObject* parent = nullptr) {
  auto* o = sb::GameObject::Create(name, parent ? &parent->transform() : nullptr);
  o->AddComponent<Probe>(name);
  return o;
}

}  // namespace sbtest
