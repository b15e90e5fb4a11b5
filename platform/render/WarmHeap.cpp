#include "platform/render/WarmHeap.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ws {

int PageToucher::Touch(void* data) {
    const Part& part = *static_cast<const Part*>(data);
    constexpr std::size_t Page = 4096;
    for (std::size_t at = 0; at < part.bytes; at += Page)
        part.from[at] = 0;
    return 0;
}

void PageToucher::Start(void* from, std::size_t bytes, int threads) {
    Wait();
    // Starting a thread costs about as much as a few hundred faults: a
    // small block is touched here and now.
    constexpr std::size_t BytesPerThread = std::size_t{1} << 20;
    const std::size_t count =
        std::clamp<std::size_t>(bytes / BytesPerThread, 1, static_cast<std::size_t>(std::max(1, threads)));
    if (bytes < BytesPerThread) {
        Part part{static_cast<unsigned char*>(from), bytes};
        Touch(&part);
        return;
    }
    // Made whole before any thread starts: the threads hold pointers into it.
    parts.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        parts[i] = {static_cast<unsigned char*>(from) + bytes * i / count,
                    bytes * (i + 1) / count - bytes * i / count};
    for (Part& part : parts) {
        if (SDL_Thread* thread = SDL_CreateThread(Touch, "ws-touch", &part))
            running.push_back(thread);
        else
            Touch(&part);
    }
}

void PageToucher::Wait() {
    for (SDL_Thread* thread : running)
        SDL_WaitThread(thread, nullptr);
    running.clear();
    parts.clear();
}

void WarmHeap::KeepLargeBlocksInTheHeap() {
#ifdef __GLIBC__
    // Blocks up to the largest texture come from the heap, not a mapping
    // of their own, and the heap is given back by malloc_trim alone (the
    // renderer trims it when there is nothing to draw).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

void WarmHeap::Prepare(std::size_t bytes, int threads) {
#ifdef __GLIBC__
    if (bytes == 0)
        return;
    void* block = std::malloc(bytes);
    if (!block)
        return;
    {
        PageToucher toucher;
        toucher.Start(block, bytes, threads);
    }
    std::free(block);
#else
    (void)bytes;
    (void)threads;
#endif
}

} // namespace ws
