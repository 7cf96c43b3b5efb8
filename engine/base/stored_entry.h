#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/base/regular_file.h"

namespace engine {

/// The bytes of the regular file `fileName`, one that a save of ours wrote: a link there is
/// never followed, since it would read (and a save then write) elsewhere. What stands at the
/// name is looked at before it is opened (opening a FIFO waits for a writer, and a device may
/// act), it is opened without blocking or following a link and looked at again through the
/// descriptor, and it is read no further than `maxBytes` even while it grows. Throws
/// FileReadError "FILE: why", the name as given: missing when nothing is there; notAFile for a
/// link, folder, FIFO, socket or device; tooLarge ("too large to be `whatItIs`") past the
/// limit; unreadable when it cannot be read just now (permissions, I/O, no descriptors left).
[[nodiscard]] std::string readStoredBytes(const std::string& fileName, std::size_t maxBytes,
                                          std::string_view whatItIs);

/// Whether anything stands at `path`, a dangling link or a FIFO included. A look that fails for
/// another reason than "nothing there" counts as something: a name that cannot be checked is
/// never taken for a free one.
[[nodiscard]] bool somethingAt(const std::string& path);

/// Gives the entry `from` the name `to`, whatever it is: a link is renamed, not what it points
/// to, and a folder moves with what it holds. Returns why it could not, or no error. The
/// platform provides these (engine/platform/stored_entry_posix.cpp).
[[nodiscard]] std::error_code renameEntry(const std::string& from, const std::string& to);

}  // namespace engine
