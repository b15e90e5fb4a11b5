#pragma once

namespace ws {

// Pixel sizes at which pictures and text are rasterised, the same natively
// and in the browser, so both keep and reuse rasters alike.

// A raster larger than this on a side costs more than it shows, and
// browsers refuse canvases much larger than this on phones.
constexpr int MaxRasterSide = 4096;

// A drawn picture with at least this many pixels may be rasterised at
// exactly its drawn size (see PictureRasterSize).
constexpr long ExactRasterPixels = 1L << 18;

// Exact up to 64 pixels, then rounded up to one of 32 steps per doubling
// (steps of at most about 3 %), so a picture or text that grows a little
// reuses its raster; never less than 1.
int QuantiseSize(int pixels);

struct RasterExtent {
    int width = 0;
    int height = 0;
};

// The raster a picture drawn `width` by `height` output pixels is made at.
// A large picture drawn upright (a background, a panel: nothing an
// animation scales) is made at exactly its drawn size when `exactWhenLarge`
// says the target gains by it (a scaled copy of a full screen costs a
// software target its memory again, a canvas ten milliseconds a frame);
// others at quantised sizes. Never more than MaxRasterSide on a side.
RasterExtent PictureRasterSize(int width, int height, bool exactWhenLarge);

} // namespace ws
