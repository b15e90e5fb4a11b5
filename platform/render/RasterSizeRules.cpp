/*
 * Works out raster sizes: PictureRasterSize takes each side as drawn or rounded by QuantiseSize,
 * then caps it.
 */
#include "platform/render/RasterSizeRules.h"

#include <algorithm>
#include <bit>

namespace ws {

int QuantiseSize(int pixels) {
    if (pixels <= 64)
        return std::max(1, pixels);
    // 1000 has 10 bits, so the step is 16 and the result 1008.
    const auto width = std::bit_width(static_cast<unsigned>(pixels));
    const int step = 1 << (width - 6);
    return (pixels + step - 1) / step * step;
}

RasterExtent PictureRasterSize(int width, int height, bool exactWhenLarge) {
    const bool exact = exactWhenLarge && static_cast<long>(width) * height >= ExactRasterPixels;
    return {std::min(exact ? width : QuantiseSize(width), MaxRasterSide),
            std::min(exact ? height : QuantiseSize(height), MaxRasterSide)};
}

} // namespace ws
