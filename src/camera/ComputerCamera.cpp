#include "camera/ComputerCamera.hpp"

// Nothing but data yet.
