#include "core/GridClick.hpp"

// Nothing but data yet.
