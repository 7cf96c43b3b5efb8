#pragma once

#include <filesystem>

#include "engine/render/image.h"

namespace engine {

/// Writes pictures as RGBA PNG files. Screenshots favour speed over size: a low zlib level and
/// one cheap filter instead of the encoder's per-row filter search, which costs several times
/// more for files only a few tens of percent smaller. The pixels are the same either way.
class PngWriter {
 public:
  static constexpr int kFastLevel = 1;

  explicit PngWriter(int compressionLevel = kFastLevel) : level_(compressionLevel) {}

  /// Throws std::runtime_error naming the file when it cannot be written.
  void write(const std::filesystem::path& file, const Image& image) const;

 private:
  int level_;
};

}  // namespace engine
