// starblocks --export-progress DIR: every player's progress written into a new folder inside DIR, without a window.
#pragma once

#include "app/Options.hpp"

namespace app {

// Prints the folder written (or why nothing was) and gives the exit status: 0 written, 1 refused.
int ExportProgress(const Options& o);

}  // namespace app
