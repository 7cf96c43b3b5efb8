#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A file could not be written; the message names the file and why.
class FileWriteError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A replacement is written to "FILE.tmp-XXXXXX" beside the file first.
inline constexpr const char* kTemporarySuffix = ".tmp-";

/// Replaces the file with `bytes` so that it is always either the old or the new file, also
/// across a crash or a power loss: the new bytes go to a temporary file beside it, are flushed
/// to disk and renamed over it, and the folder is synced. The new file takes the old one's
/// permissions (0644 when there was none). Throws FileWriteError naming the file. The platform
/// provides it (engine/platform/atomic_file_posix.cpp).
void replaceFileAtomically(const std::string& fileName, std::string_view bytes);

}  // namespace engine
