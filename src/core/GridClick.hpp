// On every player cell: a tap puts a block on the cell.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include "platform/Platform.hpp"

class GridClick : public sb::Behaviour<GridClick> {
 public:
};
