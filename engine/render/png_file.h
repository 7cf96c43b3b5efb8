#pragma once

// What both PNG writers put around their compressed rows: the signature, the header, chunks.
// For png_writer_*.cpp only. A picture is put together in memory and written in one go.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/render/png_writer.h"

namespace engine::png {

/// A write's failure, naming the file.
[[nodiscard]] std::runtime_error failure(const std::filesystem::path& file, const std::string& why);
/// Throws failure() when the rows hold no picture.
void check(const std::filesystem::path& file, const PixelRows& rows);
/// Writes the finished file; throws "screenshot FILE: why" when it cannot be written (a FIFO,
/// folder or device at the path is refused, not waited on).
void save(const std::filesystem::path& file, std::string_view bytes);

void putBigEndian(std::uint8_t* at, std::uint32_t v);

/// The chunk's CRC-32 over its type and data: `crc(previous, bytes, size)`, zlib's or a faster
/// one with the same values.
using Crc32 = std::uint32_t (*)(std::uint32_t, const std::uint8_t*, std::size_t);
/// Bytes a chunk takes around its data: length, type and CRC.
inline constexpr std::size_t kChunkFrameBytes = 12;
void writeChunk(std::string& out, const char (&type)[5], const std::uint8_t* data, std::size_t size,
                Crc32 crc);
/// The signature and the IHDR chunk of an 8-bit RGBA picture.
void writeStart(std::string& out, const PixelRows& rows, Crc32 crc);

}  // namespace engine::png
