/*
 * Renders single frames into memory and writes them to files. The pixel buffer may be made early
 * and cleared in the background, so both drawing and saving wait for that job before the renderer
 * touches the memory.
 */
#include "engine/platform/frame_capture.h"

#include <cstring>

#include "engine/render/renderer.h"

namespace engine {

FramePixels::FramePixels(int width, int height) : width_(width), height_(height) {
  if (width <= 0 || height <= 0) return;
  // Widened before multiplying, since the product can exceed an int: 30000 x 20000 x 4 is
  // 2,400,000,000.
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  pixels_ = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
#else
  pixels_ = std::make_unique<std::uint8_t[]>(bytes);  // zeroed here already; cleared again
#endif
  clearing_ = BackgroundJob([pixels = pixels_.get(), bytes] { std::memset(pixels, 0, bytes); });
}

FramePixels::~FramePixels() = default;

void FramePixels::ready() { clearing_.wait(); }

FrameCapture::FrameCapture(Engine& engine, AssetLibrary& assets, int width, int height,
                           std::unique_ptr<FramePixels> pixels) {
  // The renderer gets only a bare pointer, so a buffer of another size must not reach it; such a
  // buffer is freed when the constructor returns.
  if (pixels && pixels->data() && pixels->width() == width && pixels->height() == height) {
    pixels_ = std::move(pixels);
    renderer_ = Renderer::offscreen(engine, assets, width, height, pixels_->data());
  } else {
    renderer_ = Renderer::offscreen(engine, assets, width, height);
  }
}

FrameCapture::~FrameCapture() = default;

void FrameCapture::render() {
  if (!drawing_) return;
  // Without the wait, the clearing thread could wipe what is being drawn.
  if (pixels_) pixels_->ready();
  renderer_->render();
}

void FrameCapture::save(const std::filesystem::path& file) {
  if (pixels_) pixels_->ready();
  renderer_->saveScreenshot(file);
}

}  // namespace engine
