// Telling a CPU rasteriser from a GPU by the OpenGL renderer string, and the choice's names.
#include <gtest/gtest.h>

#include "engine/render/renderer_choice.h"

namespace {

// One row of the table: a renderer string and the verdict expected for it. name becomes part of
// the test's name, so it must be unique and hold only letters and digits.
struct RendererString {
  const char* name;
  const char* glRenderer;
  bool onCpu;
};

class SoftwareRasteriser : public ::testing::TestWithParam<RendererString> {};

// The string is printed on failure because the test's name carries only the short label.
TEST_P(SoftwareRasteriser, IsToldByItsRendererString) {
  EXPECT_EQ(engine::isSoftwareRasteriser(GetParam().glRenderer), GetParam().onCpu)
      << GetParam().glRenderer;
}

// The ANGLE row has its telltale name in the middle, so looking at the start of the string is not
// enough. The Radeon row mentions LLVM yet is a GPU, so "LLVM" alone must not decide, and the
// upper-case row requires matching without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Strings, SoftwareRasteriser,
    ::testing::Values(
        RendererString{"Llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        RendererString{"Softpipe", "softpipe", true},
        RendererString{"Swrast", "Software Rasterizer", true},
        RendererString{"SwiftShader", "Google SwiftShader", true},
        RendererString{"AngleOverSwiftShader",
                       "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), "
                       "SwiftShader driver)",
                       true},
        RendererString{"UpperCase", "LLVMPIPE", true},
        RendererString{"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        RendererString{"Radeon", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)",
                       false},
        RendererString{"Nvidia", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        RendererString{"Virgl", "virgl (Intel(R) UHD Graphics 630)", false},
        RendererString{"Adreno", "Adreno (TM) 640", false},
        // Not OpenGL, or a context that would not say: nothing to go on, keep the GPU.
        RendererString{"Empty", "", false}),
    [](const auto& p) { return std::string(p.param.name); });

// Unlike the renderer strings, these words are case-sensitive: "Software" is refused. An unknown
// word gives nullopt and not Auto, so a caller can tell a typing error from a real choice.
TEST(RendererChoice, NamesAreTheCommandLineWords) {
  EXPECT_EQ(engine::rendererChoiceNamed("auto"), engine::RendererChoice::Auto);
  EXPECT_EQ(engine::rendererChoiceNamed("gpu"), engine::RendererChoice::Gpu);
  EXPECT_EQ(engine::rendererChoiceNamed("software"), engine::RendererChoice::Software);
  EXPECT_EQ(engine::rendererChoiceNamed("Software"), std::nullopt);
  EXPECT_EQ(engine::rendererChoiceNamed("fast"), std::nullopt);
}

}  // namespace
