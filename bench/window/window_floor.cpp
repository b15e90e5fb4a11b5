// The floor of the display path the app's window takes: a borderless window
// at the display's size with SDL's software renderer, cleared, four bands of
// colour drawn (so the watcher sees a picture, as it does for the app), and
// presented once. Nothing is faster on this path; bench_window runs it
// beside the app and reports the app's first pixels as a multiple of it.
// It then waits, without drawing again, until it is asked to quit.

#include <SDL.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return 1;
    SDL_Rect display{0, 0, 1024, 768};
    SDL_GetDisplayBounds(0, &display);
    SDL_Window* window = SDL_CreateWindow("floor", display.x, display.y, display.w, display.h,
                                          SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window)
        return 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
        return 1;
    SDL_SetRenderDrawColor(renderer, 30, 40, 90, 255);
    SDL_RenderClear(renderer);
    const SDL_Color bands[] = {
        {200, 60, 60, 255}, {60, 180, 80, 255}, {230, 200, 40, 255}, {240, 240, 240, 255}};
    for (int i = 0; i < 4; ++i) {
        SDL_SetRenderDrawColor(renderer, bands[i].r, bands[i].g, bands[i].b, 255);
        const SDL_Rect band{display.w * i / 4, 0, display.w / 8, display.h};
        SDL_RenderFillRect(renderer, &band);
    }
    SDL_RenderPresent(renderer);
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (event.type == SDL_QUIT)
            break;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
