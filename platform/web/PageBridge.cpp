/*
 * Carries the app's calls into the page's JavaScript. Each function in ws::page hands its
 * arguments to one EM_JS function, whose body passes them to Module.wsCanvas for drawing and
 * measuring, Module.wsAudio for clips or Module.wsPage for the model and the focus. Strings and
 * float arrays cross as addresses in the module's memory and are turned into JavaScript strings
 * and views on the way. Nothing is kept or checked on the C++ side, so callers must keep the order
 * of a frame themselves.
 */
#include "platform/web/PageBridge.h"

#include <emscripten.h>

// The page's objects are looked up at every call, so a page that has not set
// one up (a test harness) gets a plain default instead of an exception.

// clang-format off
EM_JS(int, ws_page_canvas_width, (), { return Module.wsCanvas ? Module.wsCanvas.width() : 0; });
// Width and height are both 0 without a canvas object; CanvasRenderer::Draw raises each to at
// least 1 before it builds its transform.
EM_JS(int, ws_page_canvas_height, (), { return Module.wsCanvas ? Module.wsCanvas.height() : 0; });
// typeof is needed because naming an undeclared window would throw, as under node. A missing or
// zero ratio fails the comparison and gives 1.
EM_JS(double, ws_page_pixel_ratio, (), {
  return typeof window !== "undefined" && window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
});
EM_JS(void, ws_page_begin_frame, (float r, float g, float b, int x, int y, int w, int h), {
  if (Module.wsCanvas) Module.wsCanvas.beginFrame(r, g, b, x, y, w, h);
});
// Pointers arrive as byte addresses while HEAPF32 counts 4-byte floats, hence the shift: address
// 4096 is index 1024, and a transform covers 1024 to 1029. subarray gives a view, not a copy, so
// the page has to use the values during the call: CanvasRenderer::Submit overwrites the same
// transform array for its next item.
EM_JS(void, ws_page_fill_rect, (const float* t, const float* rect, const float* c), {
  if (Module.wsCanvas) Module.wsCanvas.fillRect(HEAPF32.subarray(t >> 2, (t >> 2) + 6),
                                                HEAPF32.subarray(rect >> 2, (rect >> 2) + 4),
                                                HEAPF32.subarray(c >> 2, (c >> 2) + 4));
});
// The flag crosses as an int, and !! makes it a real JavaScript boolean again.
EM_JS(void, ws_page_draw_picture, (const char* name, const float* t, const float* rect, const float* c,
                                   int w, int h, int preserveAspect), {
  if (Module.wsCanvas) Module.wsCanvas.drawPicture(UTF8ToString(name), HEAPF32.subarray(t >> 2, (t >> 2) + 6),
                                                   HEAPF32.subarray(rect >> 2, (rect >> 2) + 4),
                                                   HEAPF32.subarray(c >> 2, (c >> 2) + 4), w, h, !!preserveAspect);
});
// UTF8ToString copies up to the terminating zero, so both strings, unlike the three views, stay
// valid after the call.
EM_JS(void, ws_page_draw_text, (const char* font, int size, const char* line, const float* t, const float* rect,
                                const float* c), {
  if (Module.wsCanvas) Module.wsCanvas.drawText(UTF8ToString(font), size, UTF8ToString(line),
                                                HEAPF32.subarray(t >> 2, (t >> 2) + 6),
                                                HEAPF32.subarray(rect >> 2, (rect >> 2) + 4),
                                                HEAPF32.subarray(c >> 2, (c >> 2) + 4));
});
EM_JS(void, ws_page_end_frame, (), { if (Module.wsCanvas) Module.wsCanvas.endFrame(); });
EM_JS(int, ws_page_pending_pictures, (), { return Module.wsCanvas ? Module.wsCanvas.pendingPictures() : 0; });
// CanvasRenderer draws an unchanged frame again when this number differs from the one it kept, so
// the constant 0 without a canvas object causes no redraws.
EM_JS(int, ws_page_picture_generation, (), { return Module.wsCanvas ? Module.wsCanvas.generation() : 0; });
EM_JS(double, ws_page_measure_line, (const char* font, int size, const char* line), {
  return Module.wsCanvas ? Module.wsCanvas.measure(UTF8ToString(font), size, UTF8ToString(line)) : 0;
});
// The fallback is above 0 so that lines keep a height: at font size 50 it gives 60 local units.
EM_JS(double, ws_page_line_spacing, (const char* font), {
  return Module.wsCanvas ? Module.wsCanvas.lineSpacing(UTF8ToString(font)) : 1.2;
});
EM_JS(void, ws_page_play_clip, (const char* file, int oneShot), {
  if (Module.wsAudio) Module.wsAudio.play(UTF8ToString(file), !!oneShot);
});
EM_JS(void, ws_page_stop_all_clips, (), { if (Module.wsAudio) Module.wsAudio.stopAll(); });
EM_JS(double, ws_page_clip_load_progress, (), { return Module.wsAudio ? Module.wsAudio.progress() : 1; });
EM_JS(void, ws_page_store_model, (const char* json), {
  if (Module.wsPage) Module.wsPage.storeModel(UTF8ToString(json));
});
EM_JS(void, ws_page_announce_focus, (const char* name), {
  if (Module.wsPage) Module.wsPage.announceFocus(UTF8ToString(name));
});
// Needs no object from the page: the first line creates the array, and later ones are appended in
// call order.
EM_JS(void, ws_page_trace, (const char* line), {
  (Module.wsTrace = Module.wsTrace || []).push(UTF8ToString(line));
});
// clang-format on

namespace ws::page {

double PixelRatio() {
    return ws_page_pixel_ratio();
}

int CanvasWidth() {
    return ws_page_canvas_width();
}
int CanvasHeight() {
    return ws_page_canvas_height();
}
void BeginFrame(float red, float green, float blue, int x, int y, int width, int height) {
    ws_page_begin_frame(red, green, blue, x, y, width, height);
}
void FillRect(const float transform[6], const float rect[4], const float color[4]) {
    ws_page_fill_rect(transform, rect, color);
}
void DrawPicture(const char* name, const float transform[6], const float rect[4], const float color[4],
                 int rasterWidth, int rasterHeight, bool preserveAspect) {
    ws_page_draw_picture(name, transform, rect, color, rasterWidth, rasterHeight, preserveAspect ? 1 : 0);
}
void DrawText(const char* font, int fontSize, const char* line, const float transform[6], const float rect[4],
              const float color[4]) {
    ws_page_draw_text(font, fontSize, line, transform, rect, color);
}
void EndFrame() {
    ws_page_end_frame();
}
int PendingPictures() {
    return ws_page_pending_pictures();
}
int PictureGeneration() {
    return ws_page_picture_generation();
}
double MeasureLine(const char* font, int fontSize, const char* line) {
    return ws_page_measure_line(font, fontSize, line);
}
double LineSpacingPerSize(const char* font) {
    return ws_page_line_spacing(font);
}
void PlayClip(const char* file, bool oneShot) {
    ws_page_play_clip(file, oneShot ? 1 : 0);
}
void StopAllClips() {
    ws_page_stop_all_clips();
}
double ClipLoadProgress() {
    return ws_page_clip_load_progress();
}
void StoreModel(const char* json) {
    ws_page_store_model(json);
}
void AnnounceFocus(const char* name) {
    ws_page_announce_focus(name);
}
void Trace(const char* line) {
    ws_page_trace(line);
}

} // namespace ws::page
