#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/module.h"

namespace engine {

class AssetLibrary;
class Engine;
class Renderer;

/// Pictures of chosen frames of a headless run. An offscreen (software) renderer draws only
/// the frames it is told to, in the frame's own render step, so a run pays for no picture it
/// does not keep. Made at the start of the run, so particles and text layout are the real ones
/// from the first frame.
class FrameCapture final : public Module {
 public:
  /// Throws std::runtime_error when the renderer cannot be made (no default font).
  FrameCapture(Engine& engine, AssetLibrary& assets, int width, int height);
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
  std::unique_ptr<Renderer> renderer_;
  bool drawing_ = false;
};

}  // namespace engine
