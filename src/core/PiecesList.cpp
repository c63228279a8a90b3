#include "core/PiecesList.hpp"

// Nothing but data yet.
