/*
 * Checks two decisions: whether a GL renderer name means drawing on the processor, and which path
 * results from the command-line choice and the environment.
 */
#include "platform/app/RendererChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ws {
namespace {

TEST(RendererChoiceTest, MesasProcessorRasterisersAreKnownByTheirGlRendererName) {
    // The AMD name holds "LLVM" as llvmpipe's does, so that word alone must not count; an empty
    // name counts as not emulated.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"", false},
    };
    for (const auto& [name, emulated] : cases)
        EXPECT_EQ(emulated, IsEmulatedGl(name)) << name;
}

TEST(RendererChoiceTest, TheCommandLineOverridesAndMesaToldToRenderInSoftwareIsHeard) {
    EXPECT_TRUE(ChooseRendererPath(RendererPath::Software, nullptr).software);
    EXPECT_FALSE(ChooseRendererPath(RendererPath::Gpu, nullptr).software);
    // The variable belongs to the whole process, so it stays set until unsetenv below, and the
    // explicit Gpu choice is tried against it first.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const RendererChoice forced = ChooseRendererPath(RendererPath::Auto, nullptr);
    EXPECT_TRUE(forced.software);
    EXPECT_EQ("LIBGL_ALWAYS_SOFTWARE is set", forced.reason);
    EXPECT_FALSE(ChooseRendererPath(RendererPath::Gpu, nullptr).software);
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
}

} // namespace
} // namespace ws
