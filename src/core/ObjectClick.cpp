#include "core/ObjectClick.hpp"

// Nothing but data yet.
