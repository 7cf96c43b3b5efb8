#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "engine/render/png_writer.h"
#include "engine/render/sdl_ptr.h"
#include "tests/support/temp_folder.h"

namespace engine::test {
namespace {

// Flat areas, gradients, noise and every alpha: what a frame has, plus what filters trip on.
Image testPicture(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  std::uint32_t noise = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const auto n = static_cast<std::uint8_t>(noise >> 24);
      if (y < h / 3)
        img.pixels.push_back({200, 30, 90, 255});
      else if (y < 2 * h / 3)
        img.pixels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                              static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(x * 3)});
      else
        img.pixels.push_back({n, static_cast<std::uint8_t>(n ^ 0x5a), static_cast<std::uint8_t>(x), n});
    }
  return img;
}

Image readBack(const std::filesystem::path& file) {
  SdlSurfacePtr loaded(IMG_Load(file.string().c_str()));
  if (!loaded) throw std::runtime_error(IMG_GetError());
  SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) throw std::runtime_error(SDL_GetError());
  Image img;
  img.width = rgba->w;
  img.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      img.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
  }
  return img;
}

TEST(PngWriterTest, WrittenPicturesReadBackWithTheSamePixels) {
  testing_support::TempFolder dir("png_writer");
  for (const int level : {PngWriter::kFastLevel, 9}) {
    const Image picture = testPicture(317, 131);  // odd sizes: no row happens to align
    const auto file = std::filesystem::path(dir.path()) / "shot.png";
    PngWriter(level).write(file, picture);
    const Image back = readBack(file);
    ASSERT_EQ(back.width, picture.width);
    ASSERT_EQ(back.height, picture.height);
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        ASSERT_EQ(back.at(x, y), picture.at(x, y)) << "level " << level << " at " << x << "," << y;
  }
}

TEST(PngWriterTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
  testing_support::TempFolder dir("png_writer");
  const auto file = std::filesystem::path(dir.path()) / "no such folder" / "shot.png";
  try {
    PngWriter().write(file, testPicture(4, 4));
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::test
