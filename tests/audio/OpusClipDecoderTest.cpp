/*
 * Checks that a whole Ogg Opus clip decodes to 16-bit samples of the right count and level, and
 * that other bytes are refused with a reason and no samples.
 */
#include "platform/audio/OpusClipDecoder.h"
#include "platform/core/WholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ws {
namespace {

std::string ClipBytes(const std::string& name) {
    std::string bytes, why;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot compile in a
    // function that returns a string.
    EXPECT_TRUE(ReadWholeFile(std::string(WS_TEST_CLIP_DIR) + "/" + name, bytes, why)) << why;
    return bytes;
}

// The tones were written at 48 kHz, -6 dB: decoded, each lasts exactly as
// long as it was written, at its level.
TEST(OpusClipDecoderTest, DecodesAClipWholeAtItsLengthAndLevel) {
    struct Case {
        const char* file;
        std::size_t frames;
    };
    for (const Case& c : {Case{"tone440.opus", 3 * 48000}, Case{"stereo.opus", 48000 / 2}}) {
        SCOPED_TRACE(c.file);
        std::vector<std::int16_t> samples;
        std::string why;
        ASSERT_TRUE(DecodeOpusClip(ClipBytes(c.file), samples, why)) << why;
        EXPECT_EQ(samples.size(), c.frames);
        // The loudest sample may be negative, so magnitudes are compared. std::abs works on int
        // here, so even -32768 has a valid magnitude.
        const auto peak = std::abs(*std::max_element(
            samples.begin(), samples.end(), [](auto a, auto b) { return std::abs(a) < std::abs(b); }));
        // -6 dB is 10^(-6/20), about 0.501 of full scale; the tolerance leaves room for lossy
        // coding.
        EXPECT_NEAR(peak / 32768.0, std::pow(10.0, -6.0 / 20.0), 0.05);
    }
}

TEST(OpusClipDecoderTest, RefusesWhatIsNotWholeOggOpus) {
    const std::string clip = ClipBytes("tone440.opus");
    std::string damaged = clip;
    // Past the two header pages, into the sound.
    for (std::size_t at = damaged.size() / 2; at < damaged.size() / 2 + 64; ++at)
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
    struct Case {
        const char* what;
        std::string bytes;
        const char* why;
    };
    for (const Case& c :
         {Case{"empty", "", "not Ogg Opus"}, Case{"text", std::string(400, 'x'), "not Ogg Opus"},
          Case{"headers only", clip.substr(0, 200), ""}, Case{"damaged", damaged, "damaged"}}) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so the test can tell a refusal that clears the samples from one that
        // leaves them alone.
        std::vector<std::int16_t> samples{1, 2, 3};
        std::string why;
        EXPECT_FALSE(DecodeOpusClip(c.bytes, samples, why));
        EXPECT_TRUE(samples.empty());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

} // namespace
} // namespace ws
