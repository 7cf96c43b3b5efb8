// PngWriter on plain zlib, on the calling thread: for builds without ISA-L and libdeflate (the
// browser's). Same pixels, same filter, a somewhat slower write.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/png_writer.h"

namespace engine {
namespace {

// Rows are filtered this many bytes at a time (at least one row) before they are deflated.
constexpr std::size_t kFilterBytes = std::size_t{64} * 1024;
// The image data goes out in chunks of at most this much.
constexpr std::size_t kChunkBytes = std::size_t{256} * 1024;
constexpr std::uint8_t kFilterSub = 1;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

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

void putBigEndian(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v >> 24);
  at[1] = static_cast<std::uint8_t>(v >> 16);
  at[2] = static_cast<std::uint8_t>(v >> 8);
  at[3] = static_cast<std::uint8_t>(v);
}

bool writeChunk(std::FILE* out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, 8> head{};
  putBigEndian(head.data(), static_cast<std::uint32_t>(size));
  std::memcpy(head.data() + 4, type, 4);
  uLong crc = crc32(0, head.data() + 4, 4);
  if (size) crc = crc32_z(crc, data, size);
  std::array<std::uint8_t, 4> tail{};
  putBigEndian(tail.data(), static_cast<std::uint32_t>(crc));
  return std::fwrite(head.data(), 1, head.size(), out) == head.size() &&
         (size == 0 || std::fwrite(data, 1, size, out) == size) &&
         std::fwrite(tail.data(), 1, tail.size(), out) == tail.size();
}

/// ISA-L's levels 0..3 as zlib's: the fast ones are zlib's fastest.
int zlibLevel(int level) {
  constexpr std::array<int, 4> kZlib{1, 1, 4, 6};
  return kZlib[static_cast<std::size_t>(std::clamp(level, 0, 3))];
}

/// Filters ("Sub": each byte less the same byte of the pixel to its left) and deflates the
/// rows, writing the stream as IDAT chunks. False when a write fails.
bool writeImageData(std::FILE* out, const PixelRows& rows, int level) {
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
      if (made && !writeChunk(out, "IDAT", chunk.data(), made)) return false;
    } while (z.avail_out == 0 || (last && result != Z_STREAM_END));
  }
  return true;
}

}  // namespace

void PngWriter::write(const std::filesystem::path& file, const Image& image) const {
  if (image.width > 0 && image.height > 0 &&
      image.pixels.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
    throw std::runtime_error("screenshot " + file.string() + ": no picture to write");
  write(file, PixelRows{reinterpret_cast<const std::uint8_t*>(image.pixels.data()), image.width,
                        image.height, static_cast<std::ptrdiff_t>(image.width) * 4});
}

void PngWriter::write(const std::filesystem::path& file, const PixelRows& rows) const {
  static_assert(sizeof(Rgba) == 4);
  (void)threads_;  // one thread here
  const auto fail = [&](const std::string& why) {
    return std::runtime_error("screenshot " + file.string() + ": " + why);
  };
  if (rows.width <= 0 || rows.height <= 0 || !rows.pixels ||
      rows.pitch < static_cast<std::ptrdiff_t>(rows.width) * 4)
    throw fail("no picture to write");
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.string().c_str(), "wb"));
  if (!out) throw fail("cannot open for writing");

  static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P',  'N',  'G',
                                                          '\r', '\n', 0x1a, '\n'};
  std::array<std::uint8_t, 13> header{};
  putBigEndian(header.data(), static_cast<std::uint32_t>(rows.width));
  putBigEndian(header.data() + 4, static_cast<std::uint32_t>(rows.height));
  header[8] = 8;  // bits a channel
  header[9] = 6;  // RGBA; compression, filter method and interlace stay 0
  bool written = false;
  try {
    written =
        std::fwrite(kSignature.data(), 1, kSignature.size(), out.get()) == kSignature.size() &&
        writeChunk(out.get(), "IHDR", header.data(), header.size()) &&
        writeImageData(out.get(), rows, level_) && writeChunk(out.get(), "IEND", nullptr, 0);
  } catch (const std::bad_alloc&) {
    throw fail("out of memory");
  }
  const bool flushed = std::fflush(out.get()) == 0 && !std::ferror(out.get());
  out.reset();
  if (!written || !flushed) throw fail("write failed");
}

}  // namespace engine
