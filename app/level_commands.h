#pragma once

#include "app/command_line.h"

namespace app {

/// What the command line asks of the player's own levels without running the game:
/// --import-level FILE checks a level file as the game checks every level it keeps and keeps it
/// in the data folder's levels/ under an id of the game's own; --export-level ID --to OUT writes
/// one out; --level-list lists them. Prints one line a level or a line on success; throws
/// RunError with the one line of why (exit status 2), and then nothing is written.
void runLevelCommand(const Options& options);

}  // namespace app
