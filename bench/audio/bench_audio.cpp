// The sound output's work, in the two places it must be quick:
// - one device buffer (1024 samples, about 21 ms) mixed with the current
//   clip alone and with every one-shot channel busy as well: the audio
//   callback's whole work, with the heap allocations it makes (none);
// - the longest general cue and a word decoded whole, as on its first
//   play: the wait before that clip sounds.

#include "bench/support/HeapCount.h"
#include "platform/audio/ClipMixer.h"
#include "platform/audio/ClipStore.h"
#include "platform/audio/OpusClipDecoder.h"
#include "platform/core/WholeFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t DeviceBufferFrames = 1024;

std::string ClipBytes(const char* name) {
    ws::ClipStore store;
    store.Load(WS_BENCH_ASSET_DIR);
    const ws::Clip* clip = store.Find(name);
    std::string bytes, why;
    if (clip == nullptr || !ws::ReadWholeFile(clip->file.string(), bytes, why))
        std::fprintf(stderr, "bench_audio: no clip %s\n", name);
    return bytes;
}

// Channels playing: 1 is the current clip alone, 9 adds eight one-shots.
void BM_MixDeviceBuffer(benchmark::State& state) {
    const auto playing = static_cast<int>(state.range(0));
    // Long enough that no clip ends during the run: restarted when it does.
    const std::vector<std::int16_t> clip(48000 * 60, 1200);
    ws::ClipMixer mixer(9);
    std::vector<std::int16_t> buffer(DeviceBufferFrames);
    const auto start = [&] {
        for (int channel = 0; channel < playing; ++channel)
            mixer.Play(channel, clip.data() + channel, clip.size() - static_cast<std::size_t>(channel));
    };
    start();
    const long long before = HeapAllocations();
    std::size_t mixed = 0;
    for (auto _ : state) {
        mixer.Mix(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        if ((mixed += DeviceBufferFrames) + DeviceBufferFrames >= clip.size() - 8) {
            start();
            mixed = 0;
        }
    }
    state.counters["allocations_per_buffer"] =
        static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(1)->Arg(9);

void BM_DecodeClipWhole(benchmark::State& state, const char* name) {
    const std::string bytes = ClipBytes(name);
    std::vector<std::int16_t> samples;
    std::string why;
    for (auto _ : state) {
        if (!ws::DecodeOpusClip(bytes, samples, why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["clip_seconds"] = static_cast<double>(samples.size()) / ws::OpusDecodeRate;
}
BENCHMARK_CAPTURE(BM_DecodeClipWhole, longest_cue, "Audio/General/QV_Help_Closed_Consonants_122")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeClipWhole, word, "Audio/BNF/Week_10/QV_Open_W10_170_baked")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
