#include "engine/platform/frame_capture.h"

#include "engine/render/renderer.h"

namespace engine {

FrameCapture::FrameCapture(Engine& engine, AssetLibrary& assets, int width, int height)
    : renderer_(Renderer::offscreen(engine, assets, width, height)) {}

FrameCapture::~FrameCapture() = default;

void FrameCapture::render() {
  if (drawing_) renderer_->render();
}

void FrameCapture::save(const std::filesystem::path& file) { renderer_->saveScreenshot(file); }

}  // namespace engine
