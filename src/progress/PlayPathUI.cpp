#include "progress/PlayPathUI.hpp"

// Nothing but data yet.
