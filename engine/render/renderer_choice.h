#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// Which SDL renderer draws into the window. Auto takes the accelerated one unless it turns out
/// to rasterise on the CPU (a machine without GPU drivers, a virtual display), where SDL's own
/// software renderer draws the same frames for a fraction of the cost.
enum class RendererChoice { Auto, Gpu, Software };

/// "auto", "gpu" or "software"; nothing for any other word.
[[nodiscard]] std::optional<RendererChoice> rendererChoiceNamed(std::string_view name);

/// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU:
/// Mesa's llvmpipe, softpipe or swrast, or SwiftShader. Case does not matter.
[[nodiscard]] bool isSoftwareRasteriser(std::string_view glRenderer);

}  // namespace engine
