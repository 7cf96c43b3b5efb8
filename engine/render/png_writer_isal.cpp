#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/png_file.h"
#include "engine/render/png_writer.h"

namespace engine {
namespace {

constexpr int kMostThreads = 4;
// Fewer rows than this are not worth a thread of their own...
constexpr int kLeastThreadRows = 64;
// ...nor a band: each starts with an empty window, and ends with a flush.
constexpr int kLeastBandRows = 16;
constexpr int kBandsPerThread = 4;
// Rows are filtered this many bytes at a time (at least one row) before they are deflated.
constexpr std::size_t kFilterBytes = std::size_t{64} * 1024;
// Well under PNG's limit of 2^31 - 1 bytes a chunk.
constexpr std::size_t kMostChunkBytes = std::size_t{1} << 30;
constexpr std::uint8_t kFilterSub = 1;

/// One band of rows, deflated.
struct Band {
  int first = 0, last = 0;  // rows
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t capacity = 0, size = 0;
  std::uint32_t adler = 1;   // of the filtered rows
  std::size_t filtered = 0;  // how many bytes the filtered rows come to
  bool ok = false;
};

/// ISA-L's deflate, raw (the bands are joined under one zlib header and checksum), with the
/// working memory its level asks for.
class Deflater {
 public:
  explicit Deflater(int level) : stream_(std::make_unique<isal_zstream>()) {
    level_ = std::clamp(level, 0, ISAL_DEF_MAX_LEVEL);
    constexpr std::array<std::size_t, 4> kLevelBytes{ISAL_DEF_LVL0_DEFAULT, ISAL_DEF_LVL1_DEFAULT,
                                                     ISAL_DEF_LVL2_DEFAULT, ISAL_DEF_LVL3_DEFAULT};
    levelBytes_ = kLevelBytes[static_cast<std::size_t>(level_)];
    if (levelBytes_) levelBuffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(levelBytes_);
  }
  /// A fresh stream, for the next band.
  isal_zstream& start() {
    isal_deflate_init(stream_.get());
    stream_->level = static_cast<std::uint32_t>(level_);
    stream_->level_buf = levelBuffer_.get();
    stream_->level_buf_size = static_cast<std::uint32_t>(levelBytes_);
    stream_->gzip_flag = IGZIP_DEFLATE;
    return *stream_;
  }

 private:
  std::unique_ptr<isal_zstream> stream_;  // large: kept off the stack
  int level_;
  std::size_t levelBytes_;
  std::unique_ptr<std::uint8_t[]> levelBuffer_;
};

void grow(Band& band, std::size_t atLeast) {
  const std::size_t capacity = std::max(band.capacity * 2, atLeast);
  auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  if (band.size) std::memcpy(bigger.get(), band.data.get(), band.size);
  band.data = std::move(bigger);
  band.capacity = capacity;
}

/// Filters ("Sub": each byte less the same byte of the pixel to its left) and deflates the
/// band's rows. All but the last band end with a sync flush, which leaves the stream open at
/// a byte boundary so the next band's blocks can follow it.
void compress(isal_zstream& z, std::uint8_t* filtered, int batch, const PixelRows& rows,
              bool lastBand, Band& band) {
  const std::size_t pixelBytes = static_cast<std::size_t>(rows.width) * 4;
  const std::size_t rowBytes = pixelBytes + 1;
  // Screenshots shrink about tenfold; a picture of noise grows the buffer as it goes.
  grow(band, rowBytes * static_cast<std::size_t>(band.last - band.first) / 8 + 4096);

  for (int y = band.first; y < band.last; y += batch) {
    const int count = std::min(batch, band.last - y);
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* in = rows.pixels + static_cast<std::ptrdiff_t>(y + i) * rows.pitch;
      std::uint8_t* out = filtered + static_cast<std::size_t>(i) * rowBytes;
      out[0] = kFilterSub;
      std::memcpy(out + 1, in, std::min<std::size_t>(4, pixelBytes));
      for (std::size_t x = 4; x < pixelBytes; ++x)
        out[1 + x] = static_cast<std::uint8_t>(in[x] - in[x - 4]);
    }
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(count);
    band.adler = libdeflate_adler32(band.adler, filtered, bytes);
    band.filtered += bytes;

    const bool end = y + count >= band.last;
    z.flush = end && !lastBand ? SYNC_FLUSH : NO_FLUSH;
    z.end_of_stream = end && lastBand ? 1 : 0;
    z.next_in = filtered;
    z.avail_in = static_cast<std::uint32_t>(bytes);
    // Until the input is taken and, at the end, flushed: with room left over, all of it is out.
    do {
      if (band.size == band.capacity) grow(band, band.capacity + 4096);
      z.next_out = band.data.get() + band.size;
      z.avail_out = static_cast<std::uint32_t>(
          std::min<std::size_t>(band.capacity - band.size, kMostChunkBytes));
      if (isal_deflate(&z) != COMP_OK) return;
      band.size = static_cast<std::size_t>(z.next_out - band.data.get());
    } while (z.avail_out == 0);
    if (z.avail_in != 0) return;
  }
  if (lastBand && z.internal_state.state != ZSTATE_END) return;
  band.ok = true;
}

/// Takes the next band not yet taken and compresses it, until none is left.
void compressBands(const PixelRows& rows, int level, std::vector<Band>& bands,
                   std::atomic<std::size_t>& next) {
  Deflater deflater(level);
  const std::size_t rowBytes = static_cast<std::size_t>(rows.width) * 4 + 1;
  const int batch = static_cast<int>(std::max<std::size_t>(1, kFilterBytes / rowBytes));
  auto filtered =
      std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes * static_cast<std::size_t>(batch));
  for (std::size_t i = next++; i < bands.size(); i = next++)
    compress(deflater.start(), filtered.get(), batch, rows, i + 1 == bands.size(), bands[i]);
}

std::uint32_t fastCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  return libdeflate_crc32(crc, data, size);
}

void writeChunk(std::string& out, const char (&type)[5], const std::uint8_t* data,
                std::size_t size) {
  png::writeChunk(out, type, data, size, fastCrc);
}

/// The zlib stream header for deflate with a 32 KiB window, at the level's speed class.
std::array<std::uint8_t, 2> zlibHeader(int level) {
  const unsigned speed = level <= 1 ? 0 : level == 2 ? 1 : 2;
  unsigned header = (0x78u << 8) | (speed << 6);
  header += 31 - header % 31;
  return {static_cast<std::uint8_t>(header >> 8), static_cast<std::uint8_t>(header)};
}

/// The whole file, made in one buffer of the size it comes to.
std::string writePng(const PixelRows& rows, int level, const std::vector<Band>& bands) {
  // The signature, IHDR, the zlib header and checksum in IDAT chunks of their own, IEND.
  constexpr std::size_t kFrame = png::kChunkFrameBytes;
  std::size_t size = 8 + (kFrame + 13) + (kFrame + 2) + (kFrame + 4) + kFrame;
  for (const Band& band : bands)
    size += band.size + kFrame * ((band.size + kMostChunkBytes - 1) / kMostChunkBytes);
  std::string out;
  out.reserve(size);
  png::writeStart(out, rows, fastCrc);

  // The image data may be cut into chunks anywhere: the zlib header, each band, then the
  // checksum of the whole, each in chunks of their own.
  const auto zlib = zlibHeader(level);
  writeChunk(out, "IDAT", zlib.data(), zlib.size());
  uLong adler = adler32(0, nullptr, 0);
  for (const Band& band : bands) {
    for (std::size_t at = 0; at < band.size; at += kMostChunkBytes)
      writeChunk(out, "IDAT", band.data.get() + at, std::min(kMostChunkBytes, band.size - at));
    adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.filtered));
  }
  std::array<std::uint8_t, 4> trailer{};
  png::putBigEndian(trailer.data(), static_cast<std::uint32_t>(adler));
  writeChunk(out, "IDAT", trailer.data(), trailer.size());
  writeChunk(out, "IEND", nullptr, 0);
  return out;
}

int threadsFor(int wanted, int height) {
  int threads = wanted;
  if (threads <= 0)
    threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
  return std::clamp(height / kLeastThreadRows, 1, threads);
}

}  // namespace

void PngWriter::write(const std::filesystem::path& file, const PixelRows& rows) const {
  static_assert(sizeof(Rgba) == 4);
  png::check(file, rows);

  const int threads = threadsFor(threads_, rows.height);
  // A few bands a thread, taken as the threads come free: the first threads start well
  // before the last, and some rows take longer than others.
  const int count =
      threads == 1 ? 1
                   : std::clamp(rows.height / kLeastBandRows, threads, threads * kBandsPerThread);
  std::vector<Band> bands(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    bands[static_cast<std::size_t>(i)].first =
        static_cast<int>(static_cast<long long>(rows.height) * i / count);
    bands[static_cast<std::size_t>(i)].last =
        static_cast<int>(static_cast<long long>(rows.height) * (i + 1) / count);
  }
  std::atomic<std::size_t> next{0};
  const auto work = [&]() noexcept {
    try {
      compressBands(rows, level_, bands, next);
    } catch (const std::bad_alloc&) {
      // The band it was on stays unfinished.
    }
  };
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    try {
      for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: those there are share the bands.
    }
    work();
  }  // the helpers are joined here
  if (!std::all_of(bands.begin(), bands.end(), [](const Band& b) { return b.ok; }))
    throw png::failure(file, "out of memory");

  std::string out;
  try {
    out = writePng(rows, level_, bands);
  } catch (const std::bad_alloc&) {
    throw png::failure(file, "out of memory");
  }
  png::save(file, out);
}

}  // namespace engine
