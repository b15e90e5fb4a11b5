/*
 * Checks how picture sizes are rounded for rasterising: QuantiseSize on one side, then
 * PictureRasterSize on width and height through a table of cases. Each RasterCase holds the
 * arguments and the expected extent, and its name becomes part of the generated test's name.
 */
#include "platform/render/RasterSizeRules.h"

#include <gtest/gtest.h>

#include <string>

namespace ws {
namespace {

TEST(QuantisedSize, SmallSizesAreExactAndLargeOnesStepByAFewPercent) {
    EXPECT_EQ(1, QuantiseSize(0));
    EXPECT_EQ(64, QuantiseSize(64));
    for (int size = 65; size < 5000; size += 7) {
        const int quantised = QuantiseSize(size);
        EXPECT_GE(quantised, size);
        // Integer division: size 65 may grow by 260 / 100 + 1 = 3, so to 68 at most.
        EXPECT_LE(quantised - size, size * 4 / 100 + 1) << size;
    }
    EXPECT_EQ(QuantiseSize(1001), QuantiseSize(1003));
}

struct RasterCase {
    // gtest accepts only letters, digits and underscores here, and no name twice.
    const char* name;
    int width;
    int height;
    // Permits exact sizes but does not force them: 1001 x 261 (261261 pixels) is still quantised,
    // 1001 x 262 (262262) is not.
    bool exactWhenLarge;
    int rasterWidth;
    int rasterHeight;
};

class PictureRasterCases : public testing::TestWithParam<RasterCase> {};

TEST_P(PictureRasterCases, LargeUprightPicturesAreExactOthersQuantisedAllCapped) {
    const RasterCase& c = GetParam();
    const RasterExtent raster = PictureRasterSize(c.width, c.height, c.exactWhenLarge);
    EXPECT_EQ(c.rasterWidth, raster.width);
    EXPECT_EQ(c.rasterHeight, raster.height);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PictureRasterCases,
    testing::Values(RasterCase{"SmallIsQuantisedEvenWhereExactIsAllowed", 301, 301, true, 304, 304},
                    RasterCase{"JustUnderTheExactAreaIsQuantised", 1001, 261, true, 1008, 264},
                    RasterCase{"AtTheExactAreaIsExact", 1001, 262, true, 1001, 262},
                    RasterCase{"LargeIsQuantisedWhereExactIsNotAllowed", 1001, 701, false, 1008, 704},
                    RasterCase{"ExactIsCappedOnASide", 5000, 301, true, 4096, 301},
                    RasterCase{"QuantisedIsCappedOnASide", 301, 4095, false, 304, 4096},
                    RasterCase{"NothingWideStillGetsAPixel", 0, 70, false, 1, 70}),
    [](const testing::TestParamInfo<RasterCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace ws
