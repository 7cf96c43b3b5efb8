#pragma once

#include "engine/base/file_lock.h"

namespace game {

/// The progress files' lock: the platform's advisory lock on "FILE.lock" beside the file.
using FileLock = engine::FileLock;

}  // namespace game
