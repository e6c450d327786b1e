/*
 * Checks generated sound by taking the bytes of the wave apart again and measuring the samples.
 * Read splits the header from the samples, RisingCrossings turns samples into a count of cycles,
 * and the tests compare the results with the pitch, length and loudness expected.
 */
#include "platform/ui/desktop/Tone.h"
#include "base/Bytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tt::platform {
namespace {

struct Tone {
    std::uint32_t sampleRate = 0;
    std::uint32_t dataSize = 0;
    std::vector<std::int16_t> samples;
};

Tone Read(const Bytes& wave)
{
    Tone tone;
    EXPECT_EQ(std::memcmp(wave.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wave.data() + 8, "WAVEfmt ", 8), 0);
    std::memcpy(&tone.sampleRate, wave.data() + 24, 4);
    std::memcpy(&tone.dataSize, wave.data() + 40, 4);
    // The count comes from the bytes after the 44 of the header, not from dataSize, so a test can
    // hold one against the other.
    tone.samples.resize((wave.size() - 44) / 2);
    std::memcpy(tone.samples.data(), wave.data() + 44, tone.samples.size() * 2);
    return tone;
}

// Counts steps from below zero to zero or above. A tone that starts at zero has no such step for
// its first cycle, so the count can be one short.
int RisingCrossings(const std::vector<std::int16_t>& samples)
{
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0;
    return crossings;
}

TEST(Tone, HasThePitchAndLengthAskedForWithinWhatCanBePlayed)
{
    struct Case {
        int frequency, milliseconds;
        int cycles, samples;
    };
    // Cycles are frequency times length once both are limited: 37 Hz for 100 ms gives 3.7, entered
    // as 4.
    const Case cases[] = {
        {1200, 300, 360, kToneSampleRate * 3 / 10}, {1600, 100, 160, kToneSampleRate / 10},
        {5, 100, 4, kToneSampleRate / 10},         // raised to 37 Hz
        {1000, 0, 10, kToneSampleRate / 100},      // at least 10 ms
        {1000, 60000, 5000, kToneSampleRate * 5},  // at most 5 s
    };
    for (const Case& c : cases) {
        const Bytes wave = ToneWave(c.frequency, c.milliseconds);
        const Tone tone = Read(wave);
        EXPECT_EQ(tone.sampleRate, kToneSampleRate);
        EXPECT_EQ(tone.samples.size(), c.samples) << c.frequency << " Hz, " << c.milliseconds << " ms";
        EXPECT_EQ(tone.dataSize, tone.samples.size() * 2);
        EXPECT_NEAR(RisingCrossings(tone.samples), c.cycles, 1) << c.frequency << " Hz, " << c.milliseconds << " ms";
    }
}

TEST(Tone, FadesInAndOutAndStaysBelowFullScale)
{
    const Tone tone = Read(ToneWave(440, 200));
    EXPECT_EQ(tone.samples.front(), 0);
    EXPECT_LE(std::abs(tone.samples.back()), 200);
    const auto [low, high] = std::ranges::minmax(tone.samples);
    EXPECT_GT(high, 8000);
    EXPECT_LT(high, 16000);
    EXPECT_LT(low, -8000);
}

}  // namespace
}  // namespace tt::platform
