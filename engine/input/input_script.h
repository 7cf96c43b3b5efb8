#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

/// A malformed script: the message is "FILE:LINE: reason".
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A run's input written down, one event per line:
///
///   # comments start with '#'; blank lines are fine
///   120 key-down left ctrl        key names as keyName() spells them, spaces and all
///   121 key-up left ctrl
///   200 pointer-down 960 540      screen pixels
///   300 touch-began 0 100 200     finger id, then x y (also touch-moved/-ended/-cancelled)
///   400 pad-down a                pad button names as padButtonFromName() knows them
///   401 pad-axis leftx -0.5       -1..1
///   450 focus-lost
///   900 quit                      the run ends before this frame
///
/// Frames count from 0, the run's first frame, and never go backwards; the events of frame N
/// are fed before frame N runs.
class InputScript {
 public:
  struct Entry {
    long frame = 0;
    InputEvent event;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  /// `label` names the text in messages (the file's path).
  [[nodiscard]] static InputScript parse(std::string_view text, const std::string& label);
  /// A script file is refused past this size: an hour recorded with the mouse moving on every
  /// frame comes to about 6 MB, and /dev/zero or a file that keeps growing stops here.
  static constexpr std::size_t kMostFileBytes = std::size_t{16} << 20;

  /// Also throws InputScriptError when the file cannot be read: missing, no regular file (a
  /// FIFO is never opened through), or larger than kMostFileBytes.
  [[nodiscard]] static InputScript readFile(const std::filesystem::path& file);

  [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
  /// The events of one frame, in script order.
  [[nodiscard]] std::span<const Entry> eventsAt(long frame) const;

  /// One script line (no line break) that parses back to the same frame and event.
  [[nodiscard]] static std::string formatLine(long frame, const InputEvent& event);

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
