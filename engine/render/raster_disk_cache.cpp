#include "engine/render/raster_disk_cache.h"

#include <SDL.h>
#include <fmt/format.h>
#ifdef CANDYBEAM_LIBDEFLATE
#include <libdeflate.h>
#else
#include <zlib.h>
#endif
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/hash.h"
#include "engine/base/regular_file.h"

namespace engine {
namespace {

constexpr std::array<char, 8> kMagic{'C', 'B', 'R', 'A', 'S', 'T', '0', '1'};
constexpr std::uint32_t kMaxSide = 8192;
// The rasteriser rounds its size up now and then, a row or a column past the size asked.
constexpr std::uint32_t kRoundingSlack = 1;

// Host byte order: the cache is this machine's own, and a file from another byte order fails
// the magic-and-key check anyway.
struct Header {
  std::array<char, 8> magic{};
  std::uint64_t svgHash = 0;
  std::uint64_t svgSize = 0;
  // The size asked for is part of the key; width and height below are the raster's own and may
  // differ from it.
  std::uint32_t askedWidth = 0, askedHeight = 0;
  std::uint32_t format = 0;  // SDL pixel format of the pixels
  std::uint32_t width = 0, height = 0;
  // Fills bytes 44 to 47, so checksum starts at 48 and no unnamed padding is written out.
  std::uint32_t reserved = 0;
  std::uint64_t checksum = 0;  // CRC-32 of the pixels
};
static_assert(sizeof(Header) == 56);

// libdeflate's CRC-32 is the faster; zlib's gives the same numbers.
std::uint32_t crc32Of(std::uint32_t crc, const void* data, std::size_t size) {
#ifdef CANDYBEAM_LIBDEFLATE
  return libdeflate_crc32(crc, data, size);
#else
  return static_cast<std::uint32_t>(crc32_z(crc, static_cast<const Bytef*>(data), size));
#endif
}

// The CRC-32 of the pixel rows, without the padding at the end of each.
std::uint64_t checksum(const void* pixels, std::size_t width, std::size_t height,
                       std::size_t pitch) {
  const std::size_t row = width * 4;
  // Chaining the rows gives the same number as one pass over packed ones, so a raster stored from
  // a padded surface still matches in a target of another pitch.
  if (pitch == row) return crc32Of(0, pixels, row * height);
  std::uint32_t crc = 0;
  for (std::size_t y = 0; y < height; ++y)
    crc = crc32Of(crc, static_cast<const char*>(pixels) + y * pitch, row);
  return crc;
}

std::uint64_t checksum(const SDL_Surface& s) {
  return checksum(s.pixels, static_cast<std::size_t>(s.w), static_cast<std::size_t>(s.h),
                  static_cast<std::size_t>(s.pitch));
}

}  // namespace

std::filesystem::path RasterDiskCache::fileFor(std::string_view svg, int width, int height) const {
  return folder_ / fmt::format("{:016x}-{}x{}.raster", fnv1a(svg), width, height);
}

SdlSurfacePtr RasterDiskCache::load(std::string_view svg, int width, int height) const {
  SdlSurfacePtr s;
  const bool loaded =
      loadInto(svg, width, height, [&](std::uint32_t format, int w, int h) -> Target {
        s.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
        // A target without pixels makes loadInto give up, so a failed surface is a miss.
        if (!s) return {};
        return {s->pixels, s->pitch};
      });
  if (!loaded) s.reset();
  return s;
}

bool RasterDiskCache::loadInto(std::string_view svg, int width, int height,
                               const Allocate& allocate) const {
  if (!enabled() || width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > kMaxSide ||
      static_cast<std::uint32_t>(height) > kMaxSide)
    return false;
  const std::uint32_t mostW = static_cast<std::uint32_t>(width) + kRoundingSlack;
  const std::uint32_t mostH = static_cast<std::uint32_t>(height) + kRoundingSlack;
  // Read whole, never past the bytes a raster of the size asked takes (a FIFO, a folder or a
  // device in its place is refused without waiting); the header is then held to that size
  // before anything is allocated for what it claims.
  std::string bytes;
  try {
    bytes = readRegularFile(fileFor(svg, width, height),
                            sizeof(Header) + std::size_t{mostW} * mostH * 4);
  } catch (const FileReadError&) {
    return false;
  }
  Header h;
  if (bytes.size() < sizeof h) return false;
  std::memcpy(&h, bytes.data(), sizeof h);
  if (h.magic != kMagic || h.svgHash != fnv1a(svg) || h.svgSize != svg.size() ||
      h.askedWidth != static_cast<std::uint32_t>(width) ||
      h.askedHeight != static_cast<std::uint32_t>(height) || h.width == 0 || h.height == 0 ||
      h.width > mostW || h.height > mostH || SDL_BYTESPERPIXEL(h.format) != 4 ||
      SDL_ISPIXELFORMAT_INDEXED(h.format) || SDL_ISPIXELFORMAT_FOURCC(h.format))
    return false;
  const std::size_t row = std::size_t{h.width} * 4;
  // Exactly the pixels and nothing after them.
  if (bytes.size() != sizeof h + row * h.height) return false;
  const char* from = bytes.data() + sizeof h;
  if (checksum(from, h.width, h.height, row) != h.checksum) return false;
  const Target to = allocate(h.format, static_cast<int>(h.width), static_cast<int>(h.height));
  if (!to.pixels || to.pitch < 0 || static_cast<std::size_t>(to.pitch) < row) return false;
  const auto pitch = static_cast<std::size_t>(to.pitch);
  auto* pixels = static_cast<char*>(to.pixels);
  if (pitch == row) {
    std::memcpy(pixels, from, row * h.height);
  } else {
    for (std::size_t y = 0; y < h.height; ++y) std::memcpy(pixels + y * pitch, from + y * row, row);
  }
  // A raster in use counts as new: the folder is trimmed oldest first.
  std::error_code ec;
  std::filesystem::last_write_time(fileFor(svg, width, height),
                                   std::filesystem::file_time_type::clock::now(), ec);
  return true;
}

void RasterDiskCache::trim() const {
  struct Kept {
    std::filesystem::path path;
    std::uintmax_t size;
    std::filesystem::file_time_type written;
  };
  std::vector<Kept> kept;
  std::uintmax_t total = 0;
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (auto it = std::filesystem::directory_iterator(folder_, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    // Separate from ec, so an entry that vanishes meanwhile is skipped without ending the walk.
    std::error_code entryError;
    if (!it->is_regular_file(entryError)) continue;
    const std::string name = it->path().filename().string();
    const auto written = it->last_write_time(entryError);
    if (entryError) continue;
    // A temporary file a stopped run left behind (a run stores in well under an hour).
    if (name.find(".raster.") != std::string::npos) {
      if (now - written > std::chrono::hours(1)) std::filesystem::remove(it->path(), entryError);
      continue;
    }
    if (it->path().extension() != ".raster") continue;
    const std::uintmax_t size = it->file_size(entryError);
    if (entryError) continue;
    kept.push_back({it->path(), size, written});
    total += size;
  }
  if (total <= maxBytes_) return;
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.written < b.written; });
  for (const Kept& k : kept) {
    // Stopping well below the limit leaves room for further stores before the next trim: a limit
    // of 128 MiB is cut to 96 or less, unless removals fail.
    if (total <= maxBytes_ / 4 * 3) break;
    std::error_code removeError;
    if (std::filesystem::remove(k.path, removeError)) total -= k.size;
  }
}

void RasterDiskCache::store(std::string_view svg, int width, int height, const SDL_Surface& raster) const {
  if (!enabled() || raster.w <= 0 || raster.h <= 0 || !raster.format ||
      raster.format->BytesPerPixel != 4 || SDL_ISPIXELFORMAT_INDEXED(raster.format->format))
    return;
  // The rasteriser's surfaces never need locking; one that does is simply not kept.
  if (SDL_MUSTLOCK(&raster)) return;
  const std::size_t row = static_cast<std::size_t>(raster.w) * 4;
  Header h;
  h.magic = kMagic;
  h.svgHash = fnv1a(svg);
  h.svgSize = svg.size();
  h.askedWidth = static_cast<std::uint32_t>(width);
  h.askedHeight = static_cast<std::uint32_t>(height);
  h.format = raster.format->format;
  h.width = static_cast<std::uint32_t>(raster.w);
  h.height = static_cast<std::uint32_t>(raster.h);
  h.checksum = checksum(raster);

  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::filesystem::path file = fileFor(svg, width, height);
  // A unique temporary name: two runs may store the same raster at once.
  std::string temp = file.string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return;
  std::FILE* out = ::fdopen(fd, "wb");
  if (!out) {
    ::close(fd);
    std::filesystem::remove(temp, ec);
    return;
  }
  bool written = std::fwrite(&h, sizeof h, 1, out) == 1;
  for (std::size_t y = 0; written && y < static_cast<std::size_t>(raster.h); ++y)
    written = std::fwrite(static_cast<const char*>(raster.pixels) + y * static_cast<std::size_t>(raster.pitch),
                          1, row, out) == row;
  written = written && std::fflush(out) == 0;
  const bool closed = std::fclose(out) == 0;
  if (written && closed) std::filesystem::rename(temp, file, ec);
  if (!written || !closed || ec) {
    std::filesystem::remove(temp, ec);
    return;
  }
  trim();
}

}  // namespace engine
