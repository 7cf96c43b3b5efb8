#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/background_job.h"
#include "engine/core/module.h"

namespace engine {

class AssetLibrary;
class Engine;
class Renderer;

/// Room for one RGBA frame, cleared on a thread of its own (where there are threads). A frame's worth of fresh memory
/// costs the kernel a page fault every 4 KiB the first time it is written; made before the
/// scene loads, the clearing is done by the time the first picture is drawn.
class FramePixels {
 public:
  /// No room for a bad size.
  FramePixels(int width, int height);
  FramePixels(const FramePixels&) = delete;
  FramePixels& operator=(const FramePixels&) = delete;
  ~FramePixels();

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  /// The rows, top to bottom, without gaps; null for a bad size. Handing them out does not
  /// wait; ready() does.
  [[nodiscard]] std::uint8_t* data() const { return pixels_.get(); }
  /// Waits for the clearing: the pixels are all zero then.
  void ready();

 private:
  int width_, height_;
  std::unique_ptr<std::uint8_t[]> pixels_;
  BackgroundJob clearing_;
};

/// Pictures of chosen frames of a headless run. An offscreen (software) renderer draws only
/// the frames it is told to, in the frame's own render step, so a run pays for no picture it
/// does not keep. Made at the start of the run, so particles and text layout are the real ones
/// from the first frame.
class FrameCapture final : public Module {
 public:
  /// Draws into `pixels` when given and of the size (made ahead, see FramePixels), else into
  /// a frame of its own. Throws std::runtime_error when the renderer cannot be made (no
  /// default font).
  FrameCapture(Engine& engine, AssetLibrary& assets, int width, int height,
               std::unique_ptr<FramePixels> pixels = nullptr);
  FrameCapture(const FrameCapture&) = delete;
  FrameCapture& operator=(const FrameCapture&) = delete;
  ~FrameCapture() override;

  /// Whether the coming frame is drawn.
  void setDrawing(bool on) { drawing_ = on; }
  void render() override;
  /// Writes the frame drawn last, GUI included, as a PNG; throws std::runtime_error naming
  /// the file.
  void save(const std::filesystem::path& file);

 private:
  std::unique_ptr<FramePixels> pixels_;  // outlives the renderer that draws into it
  std::unique_ptr<Renderer> renderer_;
  bool drawing_ = false;
};

}  // namespace engine
