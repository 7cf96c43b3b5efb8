/*
 * Checks PngWriter by decoding what it wrote in two separate ways. Generated pictures go through
 * write() into a temporary folder, then readBack() loads the file with SDL_image for a pixel
 * comparison, while inflatedImageData() walks the PNG chunks by hand and uses zlib for the
 * checksums and the inflating. The last test hands the writer targets that are not regular files
 * and checks the text of the exception.
 */
#include "engine/render/png_writer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/sdl_ptr.h"
#include "tests/support/hostile_files.h"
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
      // Unsigned wraparound gives the modulo 2^32 this generator needs, and the fixed seed makes
      // the same picture on each call. The low bits of such a generator repeat quickly, so the
      // noise byte is taken from the top.
      noise = noise * 1664525u + 1013904223u;
      const auto n = static_cast<std::uint8_t>(noise >> 24);
      // For h = 131 this gives rows 0-42 flat, 43-86 gradient and 87-130 noise. The gradient's
      // casts wrap on wide pictures: alpha is 255 at x = 85 and 2 at x = 86.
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
  // RGBA32 means the bytes lie as R, G, B, A in memory on either endianness, which the indexing by
  // 4 * x below relies on.
  SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) throw std::runtime_error(SDL_GetError());
  Image img;
  img.width = rgba->w;
  img.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch because SDL may pad them beyond w * 4 bytes.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      img.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
  }
  return img;
}

// The file's chunks, each checked against its CRC, and the image data inflated whole: a band
// joined wrongly or a bad checksum fails here even where a lenient reader would pass.
std::vector<std::uint8_t> inflatedImageData(const std::filesystem::path& file,
                                            std::size_t expected) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // PNG integers are big-endian. The checked at() turns a truncated file into an exception instead
  // of a read past the end.
  const auto be32 = [&](std::size_t at) {
    return std::uint32_t{bytes.at(at)} << 24 | std::uint32_t{bytes.at(at + 1)} << 16 |
           std::uint32_t{bytes.at(at + 2)} << 8 | std::uint32_t{bytes.at(at + 3)};
  };
  std::vector<std::uint8_t> zlibStream;
  std::string last;
  // The first 8 bytes are the PNG signature. Each chunk is then a 4-byte length, a 4-byte type,
  // the data and a 4-byte CRC, so an empty chunk still advances by 12.
  for (std::size_t at = 8; at < bytes.size();) {
    const std::uint32_t size = be32(at);
    const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
    EXPECT_LE(at + 12 + size, bytes.size()) << type;
    // The CRC covers the type as well as the data but not the length, hence the start at + 4 and
    // the size + 4 bytes.
    EXPECT_EQ(crc32(0, bytes.data() + at + 4, size + 4), be32(at + 8 + size)) << type << " CRC";
    if (type == "IDAT")
      zlibStream.insert(zlibStream.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + 8 + size));
    last = type;
    at += 12 + size;
  }
  EXPECT_EQ(last, "IEND");
  std::vector<std::uint8_t> data(expected + 1);  // room to notice too much
  uLongf size = data.size();
  // size goes in as the room available and comes back as the bytes produced. One byte too many
  // still inflates and shows up in the returned size; more than that fails here for lack of room.
  EXPECT_EQ(uncompress(data.data(), &size, zlibStream.data(), zlibStream.size()), Z_OK);
  data.resize(size);
  return data;
}

TEST(PngWriterTest, WrittenPicturesReadBackWithTheSamePixels) {
  testing_support::TempFolder dir("png_writer");
  struct Case {
    int level, threads, width, height;
  };
  // Odd sizes, so no row happens to align; tall ones are cut into bands, the last one short.
  for (const Case c :
       {Case{PngWriter::kFastLevel, 0, 317, 131}, Case{3, 0, 317, 131}, Case{0, 2, 317, 131},
        Case{PngWriter::kFastLevel, 1, 317, 401}, Case{PngWriter::kFastLevel, 3, 317, 401},
        Case{2, 7, 211, 1000}, Case{9, 4, 211, 1000}, Case{PngWriter::kFastLevel, 0, 1, 700}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.threads << " threads, "
                                    << c.width << "x" << c.height);
    const Image picture = testPicture(c.width, c.height);
    // Each case writes to the same name, so from the second one on the writer also has to replace
    // an existing file.
    const auto file = std::filesystem::path(dir.path()) / "shot.png";
    PngWriter(c.level, c.threads).write(file, picture);
    const Image back = readBack(file);
    // The sizes must match before the loop below, which indexes both pictures by the original's
    // bounds.
    ASSERT_EQ(back.width, picture.width);
    ASSERT_EQ(back.height, picture.height);
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        ASSERT_EQ(back.at(x, y), picture.at(x, y)) << x << "," << y;
    // PNG puts one filter byte before each row: 317x131 gives 131 * (317 * 4 + 1) = 166239 bytes.
    const std::size_t expected =
        static_cast<std::size_t>(c.height) * (static_cast<std::size_t>(c.width) * 4 + 1);
    EXPECT_EQ(inflatedImageData(file, expected).size(), expected);
  }
}

TEST(PngWriterTest, RowsWithPaddingBetweenThemWriteOnlyThePixels) {
  testing_support::TempFolder dir("png_writer");
  const Image picture = testPicture(97, 300);
  // Rows start 400 bytes apart but hold 388 bytes of pixels. A writer that ignored the pitch would
  // take row 1 from byte 388, where the 0xee filler is.
  const std::ptrdiff_t pitch = 97 * 4 + 12;
  std::vector<std::uint8_t> padded(static_cast<std::size_t>(pitch) * 300, 0xee);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(padded.data() + y * pitch, &picture.pixels[static_cast<std::size_t>(y) * 97],
                97 * 4);
  const auto file = std::filesystem::path(dir.path()) / "padded.png";
  PngWriter(PngWriter::kFastLevel, 4).write(file, PixelRows{padded.data(), 97, 300, pitch});
  EXPECT_TRUE(readBack(file) == picture);
}

// A missing folder, a folder, a FIFO (even one with a reader) and a full device: an error
// naming the file, never a quiet success or a wait.
TEST(PngWriterTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
  testing_support::TempFolder dir("png_writer");
  const std::filesystem::path fifo = std::filesystem::path(dir.path()) / "shot.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // With a reader attached, opening the FIFO for writing would succeed, so it has to be refused
  // for its kind and not for a failed open.
  const testing_support::FifoReader reader(fifo.string());
  ASSERT_TRUE(reader.open());
  for (const auto& [file, said] :
       {std::pair{std::filesystem::path(dir.path()) / "no such folder" / "shot.png",
                  ": cannot open for writing"},
        std::pair{std::filesystem::path(dir.path()), ": not a file but a folder"},
        std::pair{fifo, ": not a file but a FIFO"},
        std::pair{std::filesystem::path("/dev/full"), ": not a file but a device"}}) {
    try {
      PngWriter().write(file, testPicture(4, 4));
      ADD_FAILURE() << "wrote " << file;
    } catch (const std::runtime_error& e) {
      // rfind with position 0 matches only at the start, so the message may go on after the
      // expected words.
      EXPECT_EQ(std::string(e.what()).rfind("screenshot " + file.string() + said, 0), 0u)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace engine::test
