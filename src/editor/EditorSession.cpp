/*
 * Keeps one session object across scenes, found by its tag instead of a stored pointer.
 */
#include "editor/EditorSession.hpp"

namespace {
constexpr const char* kTag = "EditorSession";
}

EditorSession* EditorSession::Find() {
  sb::GameObject* o = sb::GameObject::FindWithTag(kTag);
  return o ? o->GetComponent<EditorSession>() : nullptr;
}

EditorSession& EditorSession::Get() {
  if (EditorSession* s = Find()) return *s;
  sb::GameObject* o = sb::GameObject::Create(kTag);
  // Find looks for this tag; without it every Get would make another object.
  o->tag = kTag;
  sb::DontDestroyOnLoad(o);
  return *o->AddComponent<EditorSession>();
}
