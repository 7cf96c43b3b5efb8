// PngWriter on plain zlib, on the calling thread: for builds without ISA-L and libdeflate (the
// browser's). Same pixels, same filter, a somewhat slower write.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/png_file.h"
#include "engine/render/png_writer.h"

namespace engine {
namespace {

// Rows are filtered this many bytes at a time (at least one row) before they are deflated.
constexpr std::size_t kFilterBytes = std::size_t{64} * 1024;
// The image data goes out in chunks of at most this much.
constexpr std::size_t kChunkBytes = std::size_t{256} * 1024;
constexpr std::uint8_t kFilterSub = 1;

/// zlib's deflate stream, ended however the write goes.
class Deflate {
 public:
  explicit Deflate(int level) {
    if (deflateInit(&z_, level) != Z_OK) throw std::bad_alloc();
  }
  Deflate(const Deflate&) = delete;
  Deflate& operator=(const Deflate&) = delete;
  ~Deflate() { deflateEnd(&z_); }
  z_stream& stream() { return z_; }

 private:
  z_stream z_{};
};

std::uint32_t zlibCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(crc32_z(crc, data, size));
}

void writeChunk(std::string& out, const char (&type)[5], const std::uint8_t* data,
                std::size_t size) {
  png::writeChunk(out, type, data, size, zlibCrc);
}

/// ISA-L's levels 0..3 as zlib's: the fast ones are zlib's fastest.
int zlibLevel(int level) {
  constexpr std::array<int, 4> kZlib{1, 1, 4, 6};
  return kZlib[static_cast<std::size_t>(std::clamp(level, 0, 3))];
}

/// Filters ("Sub": each byte less the same byte of the pixel to its left) and deflates the
/// rows, adding the stream as IDAT chunks. False when deflate fails.
bool writeImageData(std::string& out, const PixelRows& rows, int level) {
  const std::size_t pixelBytes = static_cast<std::size_t>(rows.width) * 4;
  const std::size_t rowBytes = pixelBytes + 1;
  const int batch = static_cast<int>(std::max<std::size_t>(1, kFilterBytes / rowBytes));
  std::vector<std::uint8_t> filtered(rowBytes * static_cast<std::size_t>(batch));
  std::vector<std::uint8_t> chunk(kChunkBytes);
  Deflate stream(zlibLevel(level));
  z_stream& z = stream.stream();
  for (int y = 0; y < rows.height; y += batch) {
    const int count = std::min(batch, rows.height - y);
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* in = rows.pixels + static_cast<std::ptrdiff_t>(y + i) * rows.pitch;
      std::uint8_t* row = filtered.data() + static_cast<std::size_t>(i) * rowBytes;
      row[0] = kFilterSub;
      std::memcpy(row + 1, in, std::min<std::size_t>(4, pixelBytes));
      for (std::size_t x = 4; x < pixelBytes; ++x)
        row[1 + x] = static_cast<std::uint8_t>(in[x] - in[x - 4]);
    }
    const bool last = y + count >= rows.height;
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(rowBytes * static_cast<std::size_t>(count));
    // Until the input is taken and, at the end, the stream finished: a full chunk goes out.
    int result = Z_OK;
    do {
      z.next_out = chunk.data();
      z.avail_out = static_cast<uInt>(kChunkBytes);
      result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      if (result == Z_STREAM_ERROR) return false;
      const std::size_t made = kChunkBytes - z.avail_out;
      if (made) writeChunk(out, "IDAT", chunk.data(), made);
    } while (z.avail_out == 0 || (last && result != Z_STREAM_END));
  }
  return true;
}

}  // namespace

void PngWriter::write(const std::filesystem::path& file, const PixelRows& rows) const {
  static_assert(sizeof(Rgba) == 4);
  (void)threads_;  // one thread here
  png::check(file, rows);
  std::string out;
  try {
    png::writeStart(out, rows, zlibCrc);
    if (!writeImageData(out, rows, level_)) throw png::failure(file, "cannot compress the picture");
    writeChunk(out, "IEND", nullptr, 0);
  } catch (const std::bad_alloc&) {
    throw png::failure(file, "out of memory");
  }
  png::save(file, out);
}

}  // namespace engine
