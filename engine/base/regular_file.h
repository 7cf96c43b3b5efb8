#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A file could not be read; the message is "PATH: why" (readRegularFile escapes and shortens
/// the path).
class FileReadError final : public std::runtime_error {
 public:
  enum class Kind { missing, notAFile, tooLarge, unreadable };
  FileReadError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  [[nodiscard]] Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

/// The bytes of the regular file at `path`, refused past `maxBytes`. What stands at the path is
/// looked at before it is opened (opening a FIFO waits for a writer, and a device may act), it is
/// opened without blocking and looked at again through the descriptor, and it is read no further
/// than the limit even while it grows. Links are followed. Throws FileReadError.
[[nodiscard]] std::string readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

/// Writes `bytes` to the file at `path`, created or emptied first; a FIFO, folder or device there
/// is refused without being opened through, and a write or close that fails (a full disk) is an
/// error, not a short file. Throws FileWriteError (engine/base/atomic_file.h). The platform
/// provides both (engine/platform/regular_file_posix.cpp).
void writeRegularFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
