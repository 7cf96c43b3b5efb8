#pragma once

#include "app/command_line.h"
#include "game/replay/replay_check.h"

namespace app {

/// What the command line asks of the kept replays without running the game: --export-replay
/// FILE --to OUT copies one out, --import-replay FILE checks one and keeps a copy in the data
/// folder's replays/ under a name of the game's own. Prints one line on success; throws RunError
/// with the one line of why (exit status 2). Paths are only read or written, never run.
void runReplayCommand(const Options& options);

/// The checks a replay passes before it plays in this game: its version, the level's files.
[[nodiscard]] game::ReplayCheck replayCheck();

}  // namespace app
