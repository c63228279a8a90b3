#include "scoring/Animation_LevelComplete.hpp"

// Nothing but data yet.
