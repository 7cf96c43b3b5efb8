#pragma once

// What both PNG writers put around their compressed rows: the signature, the header, chunks.
// For png_writer_*.cpp only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/png_writer.h"

namespace engine::png {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

/// A write's failure, naming the file.
[[nodiscard]] std::runtime_error failure(const std::filesystem::path& file, const std::string& why);
/// The file opened for writing `rows`; throws failure() when the rows hold no picture or the
/// file cannot be opened.
[[nodiscard]] File open(const std::filesystem::path& file, const PixelRows& rows);

void putBigEndian(std::uint8_t* at, std::uint32_t v);

/// The chunk's CRC-32 over its type and data: `crc(previous, bytes, size)`, zlib's or a faster
/// one with the same values.
using Crc32 = std::uint32_t (*)(std::uint32_t, const std::uint8_t*, std::size_t);
bool writeChunk(std::FILE* out, const char (&type)[5], const std::uint8_t* data, std::size_t size,
                Crc32 crc);
/// The signature and the IHDR chunk of an 8-bit RGBA picture.
bool writeStart(std::FILE* out, const PixelRows& rows, Crc32 crc);

}  // namespace engine::png
