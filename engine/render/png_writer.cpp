#include "engine/render/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng's write and info structures, freed on every path.
class PngWrite {
 public:
  PngWrite() {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png_) info_ = png_create_info_struct(png_);
  }
  PngWrite(const PngWrite&) = delete;
  PngWrite& operator=(const PngWrite&) = delete;
  ~PngWrite() { png_destroy_write_struct(&png_, &info_); }
  [[nodiscard]] bool ok() const { return png_ && info_; }
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// Kept apart from anything with a destructor: libpng reports errors by jumping back to the
// setjmp here, and only plain values live across it.
bool encode(const PngWrite& w, std::FILE* out, int level, png_uint_32 width, png_uint_32 height,
            png_bytepp rows) {
  if (setjmp(png_jmpbuf(w.png_)) != 0) return false;
  png_init_io(w.png_, out);
  png_set_compression_level(w.png_, level);
  // "Sub" alone: it captures the flat runs and gradients of these frames for almost nothing.
  png_set_filter(w.png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(w.png_, w.info_, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(w.png_, w.info_);
  png_write_image(w.png_, rows);
  png_write_end(w.png_, nullptr);
  return true;
}

}  // namespace

void PngWriter::write(const std::filesystem::path& file, const Image& image) const {
  const auto fail = [&](const std::string& why) {
    return std::runtime_error("screenshot " + file.string() + ": " + why);
  };
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
    throw fail("no picture to write");
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.string().c_str(), "wb"));
  if (!out) throw fail("cannot open for writing");

  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // libpng takes non-const rows but only reads them when writing.
    rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(const_cast<Rgba*>(
        &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)]));
  }
  bool written = false;
  {
    PngWrite w;
    if (!w.ok()) throw fail("out of memory");
    written = encode(w, out.get(), level_, static_cast<png_uint_32>(image.width),
                     static_cast<png_uint_32>(image.height), rows.data());
  }
  const bool flushed = std::fflush(out.get()) == 0 && !std::ferror(out.get());
  out.reset();
  if (!written || !flushed) throw fail("write failed");
}

}  // namespace engine
