/*
 * Holds the parts of PNG output that do not depend on the compressor. An Image is wrapped as
 * tightly packed PixelRows and handed to the overload that compresses. That overload runs check()
 * first, builds the file in a string with writeStart() and writeChunk(), and passes it to save().
 * The CRC function comes in as a parameter, so this code needs no compression library of its own.
 */
#include "engine/render/png_file.h"

#include <array>
#include <cstring>

#include "engine/base/atomic_file.h"
#include "engine/base/regular_file.h"
#include "engine/base/text_escape.h"

namespace engine {

// The picture as rows, whichever writer the build has.
void PngWriter::write(const std::filesystem::path& file, const Image& image) const {
  // Only a pixel count that disagrees with a positive size is caught here; a zero or negative side
  // goes on to check(), which throws the same message.
  if (image.width > 0 && image.height > 0 &&
      image.pixels.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
    throw png::failure(file, "no picture to write");
  write(file, PixelRows{reinterpret_cast<const std::uint8_t*>(image.pixels.data()), image.width,
                        image.height, static_cast<std::ptrdiff_t>(image.width) * 4});
}

namespace png {

std::runtime_error failure(const std::filesystem::path& file, const std::string& why) {
  return std::runtime_error("screenshot " + escaped(file.string(), kMessageLength) + ": " + why);
}

void check(const std::filesystem::path& file, const PixelRows& rows) {
  // Padded rows pass, but a pitch shorter than a row or negative does not: width 100 needs at
  // least 400.
  if (rows.width <= 0 || rows.height <= 0 || !rows.pixels ||
      rows.pitch < static_cast<std::ptrdiff_t>(rows.width) * 4)
    throw failure(file, "no picture to write");
}

void save(const std::filesystem::path& file, std::string_view bytes) {
  try {
    writeRegularFile(file, bytes);
  } catch (const FileWriteError& e) {
    // Already "FILE: why".
    throw std::runtime_error(std::string("screenshot ") + e.what());
  }
}

// Most significant byte first whatever the host's order, so 13 becomes 0, 0, 0, 13.
void putBigEndian(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v >> 24);
  at[1] = static_cast<std::uint8_t>(v >> 16);
  at[2] = static_cast<std::uint8_t>(v >> 8);
  at[3] = static_cast<std::uint8_t>(v);
}

void writeChunk(std::string& out, const char (&type)[5], const std::uint8_t* data, std::size_t size,
                Crc32 crc) {
  std::array<std::uint8_t, 8> head{};
  // The length counts the data alone, without type or CRC.
  putBigEndian(head.data(), static_cast<std::uint32_t>(size));
  std::memcpy(head.data() + 4, type, 4);
  std::uint32_t sum = crc(0, head.data() + 4, 4);
  // An empty chunk such as IEND passes null data, for which zlib's CRC would return its starting
  // value and lose the type's sum.
  if (size) sum = crc(sum, data, size);
  std::array<std::uint8_t, 4> tail{};
  putBigEndian(tail.data(), sum);
  out.append(reinterpret_cast<const char*>(head.data()), head.size());
  if (size) out.append(reinterpret_cast<const char*>(data), size);
  out.append(reinterpret_cast<const char*>(tail.data()), tail.size());
}

void writeStart(std::string& out, const PixelRows& rows, Crc32 crc) {
  static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P',  'N',  'G',
                                                          '\r', '\n', 0x1a, '\n'};
  std::array<std::uint8_t, 13> header{};
  putBigEndian(header.data(), static_cast<std::uint32_t>(rows.width));
  putBigEndian(header.data() + 4, static_cast<std::uint32_t>(rows.height));
  header[8] = 8;  // bits a channel
  header[9] = 6;  // RGBA; compression, filter method and interlace stay 0
  out.append(reinterpret_cast<const char*>(kSignature.data()), kSignature.size());
  // Together with the signature this makes 8 + 12 + 13 = 33 bytes.
  writeChunk(out, "IHDR", header.data(), header.size(), crc);
}

}  // namespace png
}  // namespace engine
