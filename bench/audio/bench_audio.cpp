// The sound output's work, in the two places it must be quick:
// - one device buffer (1024 samples, about 21 ms) mixed with the current
//   clip alone and with every one-shot channel busy as well: the audio
//   callback's whole work, with the heap allocations it makes (none);
// - the longest general cue and a word decoded whole, as a stream that does
//   not say its length still is on its first play;
// - the work on the main thread before a clip's first play sounds (its
//   stream opened, room made for the whole clip, its first quarter second
//   decoded), and the longest of the half-second slices that decode the rest.

#include "bench/support/HeapCount.h"
#include "platform/audio/ClipMixer.h"
#include "platform/audio/ClipStore.h"
#include "platform/audio/OpusClipDecoder.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/core/WholeFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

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

// What a first play costs before the clip sounds.
void BM_FirstPlayStart(benchmark::State& state, const char* name) {
    const std::string bytes = ClipBytes(name);
    std::string why;
    for (auto _ : state) {
        ws::OpusClipStream stream;
        if (!stream.Open(bytes, why) || stream.Length() <= 0) {
            state.SkipWithError("the clip does not open or says no length");
            break;
        }
        std::vector<std::int16_t> samples(static_cast<std::size_t>(stream.Length()));
        for (std::size_t done = 0; done < ws::SdlAudioOutput::FirstPartFrames;) {
            const long frames =
                stream.Read(samples.data() + done, ws::SdlAudioOutput::FirstPartFrames - done, why);
            if (frames <= 0)
                break;
            done += static_cast<std::size_t>(frames);
        }
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK_CAPTURE(BM_FirstPlayStart, longest_cue, "Audio/General/QV_Help_Closed_Consonants_122")
    ->Unit(benchmark::kMicrosecond);

// The rest of the clip in the pump's slices: the counter is the longest one.
void BM_DecodeSlices(benchmark::State& state, const char* name) {
    const std::string bytes = ClipBytes(name);
    std::string why;
    double longest = 0;
    for (auto _ : state) {
        ws::OpusClipStream stream;
        if (!stream.Open(bytes, why) || stream.Length() <= 0) {
            state.SkipWithError("the clip does not open or says no length");
            break;
        }
        std::vector<std::int16_t> samples(static_cast<std::size_t>(stream.Length()));
        std::size_t done = 0;
        for (std::size_t slice = ws::SdlAudioOutput::FirstPartFrames; done < samples.size();
             slice = ws::SdlAudioOutput::SliceFrames) {
            const auto started = std::chrono::steady_clock::now();
            for (const std::size_t end = std::min(samples.size(), done + slice); done < end;) {
                const long frames = stream.Read(samples.data() + done, end - done, why);
                if (frames <= 0) {
                    done = samples.size();
                    break;
                }
                done += static_cast<std::size_t>(frames);
            }
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
            longest = std::max(longest, took.count());
        }
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["longest_slice_ms"] = longest;
}
BENCHMARK_CAPTURE(BM_DecodeSlices, longest_cue, "Audio/General/QV_Help_Closed_Consonants_122")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
