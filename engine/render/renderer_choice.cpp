/*
 * Turns a renderer setting's word into an enum value and recognises OpenGL renderer strings that
 * belong to CPU rasterisers; both functions are pure and keep no state.
 */
#include "engine/render/renderer_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine {

std::optional<RendererChoice> rendererChoiceNamed(std::string_view name) {
  if (name == "auto") return RendererChoice::Auto;
  if (name == "gpu") return RendererChoice::Gpu;
  if (name == "software") return RendererChoice::Software;
  return std::nullopt;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // The lambda takes an unsigned char because std::tolower is undefined for the negative values a
  // plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Mesa's classic swrast calls itself "Software Rasterizer".
  constexpr std::array<std::string_view, 4> kCpuRasterisers{"llvmpipe", "softpipe", "swiftshader",
                                                            "software rasterizer"};
  // A substring is enough, so "llvmpipe (LLVM, 256 bits)" matches.
  return std::any_of(kCpuRasterisers.begin(), kCpuRasterisers.end(),
                     [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

}  // namespace engine
