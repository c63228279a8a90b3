// A diagnostic line: two seconds after it starts it shows the path of the level being played.
#pragma once

#include "platform/Platform.hpp"

class ShowInfo : public sb::Behaviour<ShowInfo> {
 public:
  sb::GameObjectRef text;  // an object with a text control

  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine Show();
};
