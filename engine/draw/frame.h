#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/draw/draw_list.h"

namespace engine {

/// Who draws what, back to front: the world, its sparks, the camera's fade, the debug view's
/// markers, then the screen's widgets, the immediate-mode GUI (the level's overlay) and the
/// notice over everything.
enum class DrawLayer : std::uint8_t { World, Sparks, Fade, Debug, Widgets, Gui, Notice };

/// Everything one frame's picture is drawn from: the output's size and background, and the
/// drawing modules' lists in layer order. The renderer fills it in two steps, the world's part
/// once the frame's hooks have run (Module::drawWorld) and the screen's after the GUI passes
/// (Module::drawScreen), and then draws it; nothing else decides what is on the screen.
///
/// What a module draws for this output (the world, seen through the camera at this size) goes
/// into a list the frame owns (own()); a list that is the same for every output (the GUI's,
/// made once in the GUI passes) is added as it is, not copied (add()).
class Frame {
 public:
  /// Starts a frame for an output of that size. `angleSteps` is how finely the renderer turns
  /// world pictures, per degree (0: at any angle).
  void begin(int width, int height, float angleSteps);
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] float angleSteps() const { return angleSteps_; }

  /// What the output shows where nothing is drawn; opaque black unless the camera says.
  void setBackground(const Color& c) { background_ = c; }
  [[nodiscard]] const Color& background() const { return background_; }

  /// The frame's own list of `layer`, empty at first in each frame; drawn where add() would
  /// have put it when first asked for.
  [[nodiscard]] DrawList& own(DrawLayer layer);
  /// Adds a module's list, drawn after every list of a lower layer and of its own layer added
  /// before it. The list must stay as it is until the frame is drawn.
  void add(DrawLayer layer, const DrawList& list);

  struct Part {
    DrawLayer layer;
    const DrawList* list;
  };
  /// The lists in drawing order.
  [[nodiscard]] const std::vector<Part>& parts() const { return parts_; }

  /// A hash of everything the picture is drawn from, positions to a quarter pixel and colours
  /// to a byte: two frames with the same signature show the same picture, so the window need
  /// not draw the second one again. Where pictures are turned in steps (angleSteps), they are
  /// copied to whole pixels, and they hash so.
  [[nodiscard]] std::uint64_t signature() const;

 private:
  int width_ = 0, height_ = 0;
  float angleSteps_ = 0;
  Color background_{0, 0, 0, 1};
  std::vector<Part> parts_;
  static constexpr std::size_t kLayers = static_cast<std::size_t>(DrawLayer::Notice) + 1;
  std::array<DrawList, kLayers> owned_;  // kept from frame to frame, so their room is too
  std::array<bool, kLayers> ownedInUse_{};
};

/// A hash of everything one command draws from, to the bit (no rounding): equal hashes draw
/// the same pixels wherever they are.
[[nodiscard]] std::uint64_t commandHash(const DrawList& list, const DrawCommand& c);

}  // namespace engine
