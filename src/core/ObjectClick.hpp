// On every block: a tap puts a block on top of it, or removes it.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class ObjectClick : public sb::Behaviour<ObjectClick> {
 public:
};
