#include "engine/render/raster_disk_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/hostile_files.h"
#include "tests/support/temp_folder.h"

namespace engine::test {
namespace {

const std::string kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><defs><radialGradient id=\"g\">"
    "<stop offset=\"0%\" stop-color=\"#ff8040\"/><stop offset=\"100%\" stop-color=\"#2040ff\" "
    "stop-opacity=\"0.3\"/></radialGradient></defs><circle cx=\"5\" cy=\"5\" r=\"4.5\" "
    "fill=\"url(#g)\"/></svg>";

SdlSurfacePtr rasterise(const std::string& svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SdlSurfacePtr s(IMG_LoadSizedSVG_RW(rw, w, h));
  SDL_RWclose(rw);
  return s;
}

bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
  for (int y = 0; y < a.h; ++y)
    if (std::memcmp(static_cast<const char*>(a.pixels) + y * a.pitch,
                    static_cast<const char*>(b.pixels) + y * b.pitch,
                    static_cast<std::size_t>(a.w) * 4) != 0)
      return false;
  return true;
}

std::string readAll(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class RasterDiskCacheTest : public ::testing::Test {
 protected:
  testing_support::TempFolder temp{"raster_cache"};
  std::filesystem::path folder = std::filesystem::path(temp.path()) / "pictures";  // made on demand
  RasterDiskCache cache{folder};
  SdlSurfacePtr raster = rasterise(kSvg, 37, 23);
};

TEST_F(RasterDiskCacheTest, AStoredRasterLoadsBackWithItsFormatAndEveryPixel) {
  ASSERT_TRUE(raster);
  EXPECT_FALSE(cache.load(kSvg, 37, 23)) << "nothing stored yet";
  cache.store(kSvg, 37, 23, *raster);
  const SdlSurfacePtr back = cache.load(kSvg, 37, 23);
  ASSERT_TRUE(back);
  EXPECT_TRUE(samePixels(*raster, *back));
  // Only the finished file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// Straight into pixels the caller owns, rows apart by its pitch; a caller with no room for it
// makes it a miss.
TEST_F(RasterDiskCacheTest, AStoredRasterReadsIntoTheCallersRows) {
  ASSERT_TRUE(raster);
  cache.store(kSvg, 37, 23, *raster);
  const auto row = static_cast<std::size_t>(raster->w) * 4;
  const std::size_t pitch = row + 20;
  std::vector<std::uint8_t> rows(pitch * static_cast<std::size_t>(raster->h), 0xab);
  std::uint32_t format = 0;
  ASSERT_TRUE(cache.loadInto(kSvg, 37, 23, [&](std::uint32_t f, int w, int h) {
    format = f;
    EXPECT_EQ(w, raster->w);
    EXPECT_EQ(h, raster->h);
    return RasterDiskCache::Target{rows.data(), static_cast<int>(pitch)};
  }));
  EXPECT_EQ(format, raster->format->format);
  for (std::size_t y = 0; y < static_cast<std::size_t>(raster->h); ++y) {
    ASSERT_EQ(std::memcmp(rows.data() + y * pitch,
                          static_cast<const char*>(raster->pixels) +
                              y * static_cast<std::size_t>(raster->pitch),
                          row),
              0)
        << y;
    ASSERT_EQ(rows[y * pitch + row], 0xab) << "the padding is left alone";
  }
  EXPECT_FALSE(cache.loadInto(kSvg, 37, 23,
                              [](std::uint32_t, int, int) { return RasterDiskCache::Target{}; }));
  EXPECT_FALSE(cache.loadInto(kSvg, 37, 23, [&](std::uint32_t, int, int) {
    return RasterDiskCache::Target{rows.data(), static_cast<int>(row) - 4};
  })) << "rows too short";
}

TEST_F(RasterDiskCacheTest, AnotherPictureOrSizeIsAMissEvenUnderTheSameFileName) {
  ASSERT_TRUE(raster);
  cache.store(kSvg, 37, 23, *raster);
  EXPECT_FALSE(cache.load(kSvg, 38, 23));
  EXPECT_FALSE(cache.load(kSvg, 37, 24));
  const std::string other = kSvg + " ";
  EXPECT_FALSE(cache.load(other, 37, 23));
  // A file copied to another picture's name (as a hash collision would be) is not trusted.
  std::filesystem::copy_file(cache.fileFor(kSvg, 37, 23), cache.fileFor(other, 37, 23));
  EXPECT_FALSE(cache.load(other, 37, 23));
}

TEST_F(RasterDiskCacheTest, ADamagedFileIsAMissAndTheNextStoreWritesItAnew) {
  ASSERT_TRUE(raster);
  cache.store(kSvg, 37, 23, *raster);
  const auto file = cache.fileFor(kSvg, 37, 23);
  const std::string intact = readAll(file);
  ASSERT_GT(intact.size(), static_cast<std::size_t>(raster->w * raster->h * 4));

  std::vector<std::string> damages{"", "x", intact.substr(0, 20), intact.substr(0, intact.size() / 2),
                                   intact.substr(0, intact.size() - 1), intact + "x",
                                   std::string(intact.size(), '\xff')};
  for (std::size_t at : {std::size_t{0}, std::size_t{9}, std::size_t{40}, intact.size() / 2,
                         intact.size() - 1}) {
    std::string flipped = intact;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
    damages.push_back(flipped);
  }
  for (std::size_t i = 0; i < damages.size(); ++i) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damages[i];
    EXPECT_FALSE(cache.load(kSvg, 37, 23)) << "damage " << i;
    cache.store(kSvg, 37, 23, *raster);
    EXPECT_TRUE(readAll(file) == intact) << "damage " << i;
  }
  // A folder where the file should be: no crash, no raster.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_FALSE(cache.load(kSvg, 37, 23));
  cache.store(kSvg, 37, 23, *raster);
}

// A cache file made by hand: the header of `intact` (a real one) claiming a `w` x `h` raster,
// then `pixelBytes` bytes of pixels with their checksum. The header's layout is the cache's:
// width at byte 36, height at 40, the CRC-32 of the pixels at 48, the pixels from 56.
std::string claiming(const std::string& intact, std::uint32_t w, std::uint32_t h,
                     std::size_t pixelBytes) {
  std::string file = intact.substr(0, 56);
  const std::string pixels(pixelBytes, '\x5a');
  const std::uint64_t crc =
      ::crc32_z(0, reinterpret_cast<const Bytef*>(pixels.data()), pixels.size());
  std::memcpy(file.data() + 36, &w, 4);
  std::memcpy(file.data() + 40, &h, 4);
  std::memcpy(file.data() + 48, &crc, 8);
  return file + pixels;
}

// The header is held to the size asked before anything is allocated for it: one claiming
// 8192 x 8192 took 256 MB and a second or two for each picture.
TEST_F(RasterDiskCacheTest, AFileClaimingMoreThanTheSizeAskedIsAMissWithNothingAllocated) {
  ASSERT_TRUE(raster);
  cache.store(kSvg, 37, 23, *raster);
  const auto file = cache.fileFor(kSvg, 37, 23);
  const std::string intact = readAll(file);
  struct Claim {
    const char* name;
    std::uint32_t w, h;
    std::size_t pixelBytes;
  };
  for (const Claim& c :
       {Claim{"the largest side, and no pixels", 8192, 8192, 0},
        Claim{"the largest side, and the pixels asked for", 8192, 8192, std::size_t{37} * 23 * 4},
        Claim{"two columns past, every pixel there", 39, 23, 39u * 23 * 4},
        Claim{"two rows past, every pixel there", 37, 25, 37u * 25 * 4}}) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << claiming(intact, c.w, c.h, c.pixelBytes);
    int allocations = 0;
    EXPECT_FALSE(cache.loadInto(kSvg, 37, 23, [&](std::uint32_t, int, int) {
      ++allocations;
      return RasterDiskCache::Target{};
    })) << c.name;
    EXPECT_EQ(allocations, 0) << c.name;
  }
  // A row and a column past the size asked are the rasteriser's own rounding: they load.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << claiming(intact, 38, 24, 38u * 24 * 4);
  const SdlSurfacePtr rounded = cache.load(kSvg, 37, 23);
  ASSERT_TRUE(rounded);
  EXPECT_EQ(rounded->w, 38);
  EXPECT_EQ(rounded->h, 24);
}

// A FIFO where the file should be is a miss at once: no wait for a writer that never comes.
TEST_F(RasterDiskCacheTest, AFifoInPlaceOfAFileIsAMissAndTheNextStoreLeavesIt) {
  ASSERT_TRUE(raster);
  std::filesystem::create_directories(folder);
  const auto file = cache.fileFor(kSvg, 37, 23);
  const auto watch = testing_support::makeFifo(file);
  EXPECT_FALSE(cache.load(kSvg, 37, 23));
  cache.store(kSvg, 37, 23, *raster);
  EXPECT_TRUE(cache.load(kSvg, 37, 23)) << "the store renames its file over the FIFO";
}

TEST_F(RasterDiskCacheTest, AFolderThatCannotBeMadeKeepsNothingAndFailsNothing) {
  ASSERT_TRUE(raster);
  std::ofstream(std::filesystem::path(temp.path()) / "file") << "x";
  const RasterDiskCache blocked(std::filesystem::path(temp.path()) / "file" / "pictures");
  blocked.store(kSvg, 37, 23, *raster);
  EXPECT_FALSE(blocked.load(kSvg, 37, 23));
  const RasterDiskCache off;
  off.store(kSvg, 37, 23, *raster);
  EXPECT_FALSE(off.load(kSvg, 37, 23));
}

TEST_F(RasterDiskCacheTest, AFolderPastItsBudgetLosesTheLeastRecentlyUsedRasters) {
  ASSERT_TRUE(raster);
  const auto age = [&](int size, int hoursAgo) {
    std::filesystem::last_write_time(cache.fileFor(kSvg, size, size),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(hoursAgo));
  };
  const auto folderBytes = [&] {
    std::uintmax_t total = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().extension() == ".raster") total += e.file_size();
    return total;
  };
  // Four rasters made at different times, 30 the oldest.
  for (int size = 30; size < 34; ++size) {
    cache.store(kSvg, size, size, *rasterise(kSvg, size, size));
    age(size, 40 - size);
  }
  // A budget the four fit in and a fifth does not.
  const std::uintmax_t budget = folderBytes() + 100;
  RasterDiskCache small(folder, budget);
  ASSERT_TRUE(small.load(kSvg, 30, 30));  // used again: now the newest of the four
  // A stray temporary file of a run stopped long ago goes too; a fresh one is another run's.
  const auto strayOld = folder / "0000000000000000-9x9.raster.abcdef";
  const auto strayNew = folder / "0000000000000000-9x9.raster.ghijkl";
  std::ofstream(strayOld) << "half";
  std::ofstream(strayNew) << "half";
  std::filesystem::last_write_time(strayOld, std::filesystem::file_time_type::clock::now() -
                                                 std::chrono::hours(2));
  small.store(kSvg, 37, 23, *raster);

  EXPECT_TRUE(std::filesystem::exists(small.fileFor(kSvg, 30, 30))) << "used just now";
  EXPECT_FALSE(std::filesystem::exists(small.fileFor(kSvg, 31, 31))) << "the least recently used";
  EXPECT_TRUE(std::filesystem::exists(small.fileFor(kSvg, 37, 23))) << "the one just stored";
  EXPECT_FALSE(std::filesystem::exists(strayOld));
  EXPECT_TRUE(std::filesystem::exists(strayNew));
  EXPECT_LE(folderBytes(), budget / 4 * 3);
}

}  // namespace
}  // namespace engine::test
