#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/render/image.h"

namespace engine {

/// RGBA pixels in rows that need not be packed: a renderer's own surface, say.
struct PixelRows {
  const std::uint8_t* pixels = nullptr;  // the top row, 4 bytes a pixel: red, green, blue, alpha
  int width = 0;
  int height = 0;
  std::ptrdiff_t pitch = 0;  // bytes from one row to the next
};

/// Writes pictures as RGBA PNG files. Screenshots favour speed over size: ISA-L's fast
/// deflate and one cheap filter instead of the encoder's per-row filter search, which costs
/// several times more for files only a few tens of percent smaller. The pixels are the same
/// either way.
///
/// A tall picture is cut into bands of rows compressed side by side on a few threads, each its
/// own run of deflate blocks flushed to a byte boundary, then written one after the other as
/// one zlib stream (a band starts with an empty window, which costs a little size).
///
/// A build without ISA-L and libdeflate (or with CANDYBEAM_PNG_ZLIB) writes the same pixels
/// with plain zlib on the calling thread instead: png_writer_zlib.cpp.
class PngWriter {
 public:
  /// ISA-L's levels: 0 (fastest) to 3 (smallest); more is taken as 3.
  static constexpr int kFastLevel = 1;

  /// `threads` 0: as many as the picture is worth, up to the machine's cores (at most 4).
  explicit PngWriter(int compressionLevel = kFastLevel, int threads = 0)
      : level_(compressionLevel), threads_(threads) {}

  /// Throws std::runtime_error naming the file when it cannot be written.
  void write(const std::filesystem::path& file, const Image& image) const;
  void write(const std::filesystem::path& file, const PixelRows& rows) const;

 private:
  int level_;
  int threads_;
};

}  // namespace engine
