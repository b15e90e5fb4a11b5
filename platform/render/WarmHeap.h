#pragma once

#include <cstddef>
#include <vector>

struct SDL_Thread;

namespace ws {

// The first write to each page of fresh memory costs a page fault, which
// here costs about as much as writing the page ten times over: SDL clears
// a new texture's pixels as it makes it, and the first frame draws over
// the whole window surface, so a start at 2048 x 1536 spent most of its
// picture work in faults, 12 MB of them on each side, one after another.
// Several threads take them at once instead, beforehand.

// Touches a page of `bytes` from `from` at a time on up to `threads`
// threads (a megabyte each at least), until Wait (or destruction); a
// block under a megabyte at once, on the calling thread. Its pixels are written
// over after.
class PageToucher {
public:
    PageToucher() = default;
    ~PageToucher() { Wait(); }
    PageToucher(const PageToucher&) = delete;
    PageToucher& operator=(const PageToucher&) = delete;

    void Start(void* from, std::size_t bytes, int threads);
    void Wait();

private:
    struct Part {
        volatile unsigned char* from = nullptr;
        std::size_t bytes = 0;
    };
    static int Touch(void* part);

    std::vector<Part> parts;
    std::vector<SDL_Thread*> running;
};

// Heap memory made warm for the allocations that follow: only with the GNU
// C library, whose heap allows it (large blocks from the heap itself, freed
// memory kept until trimmed); elsewhere it does nothing.
class WarmHeap {
public:
    // Large blocks come from the heap and freed memory stays in it until
    // malloc_trim: call once, early.
    static void KeepLargeBlocksInTheHeap();
    // Touches `bytes` of heap memory on up to `threads` threads and frees
    // it, for the allocations that follow to land on.
    static void Prepare(std::size_t bytes, int threads);
};

} // namespace ws
