#pragma once

// Calls from the app into the page's code (web/shell/app.js sets up
// Module.wsCanvas, Module.wsAudio and Module.wsPage before the app starts).
// Strings are UTF-8 and only read during the call.
namespace ws::page {

// The canvas's size in device pixels.
int CanvasWidth();
int CanvasHeight();
// The browser's device pixels per CSS pixel.
double PixelRatio();

// Drawing: one frame is BeginFrame, the items in order, EndFrame. The
// transform maps local units (y up) to canvas pixels (y down); the rectangle
// is in local units. A frame with a region (width above 0, canvas pixels,
// y down) changes the canvas only inside it: every item is given, and the
// page clips them to it, adding the places an earlier frame drew without
// their pictures, which may have arrived since.
void BeginFrame(float red, float green, float blue, int x, int y, int width, int height);
void FillRect(const float transform[6], const float rect[4], const float color[4]);
void DrawPicture(const char* name, const float transform[6], const float rect[4], const float color[4],
                 int rasterWidth, int rasterHeight, bool preserveAspect);
void DrawText(const char* font, int fontSize, const char* line, const float transform[6], const float rect[4],
              const float color[4]);
void EndFrame();
// Pictures still loading, and a count that grows as each one arrives.
int PendingPictures();
int PictureGeneration();

// Width of one line set in `font` at `fontSize` (local units), and the
// font's line spacing and ascent per unit of size.
double MeasureLine(const char* font, int fontSize, const char* line);
double LineSpacingPerSize(const char* font);

// Audio: plays the clip file (relative to the site), replacing the current
// clip, or once over it.
void PlayClip(const char* file, bool oneShot);
void StopAllClips();
double ClipLoadProgress();

// The application model as JSON, for the tab to keep (sessionStorage)
// until a reload hands it back.
void StoreModel(const char* json);

// The name of the object with the keyboard or switch focus ("" when none),
// for the page's live region, which screen readers say.
void AnnounceFocus(const char* name);

// One line of the app's trace (screens opened, clips played) for the page's
// tests: Module.wsTrace.
void Trace(const char* line);

} // namespace ws::page
