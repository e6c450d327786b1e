/*
 * Builds a short beep in memory as a complete wave file. ToneWave first brings pitch and length
 * into range, then writes the head with its sizes filled in, and then the samples one by one, so
 * the head's sizes must be worked out from the sample count beforehand.
 */
#include "platform/ui/desktop/Tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tt::platform {
namespace {

constexpr int kLowestPitch = 37;
// 11000 Hz, as a pitch above half the sample rate would be heard as a lower one.
constexpr int kHighestPitch = kToneSampleRate / 2 - 25;
constexpr int kShortest = 10;
constexpr int kLongest = 5000;
constexpr double kLoudness = 0.3;  // of full scale: a signal, not an alarm siren
// 110 samples, about 5 ms.
constexpr int kFadeSamples = kToneSampleRate / 200;

#pragma pack(push, 1)
/// The head of a plain PCM wave file.
struct WaveHead {
    char riff[4] = {'R', 'I', 'F', 'F'};
    std::uint32_t restSize = 0;  ///< the file's length less these first 8 bytes
    char wave[4] = {'W', 'A', 'V', 'E'};
    char format[4] = {'f', 'm', 't', ' '};
    std::uint32_t formatSize = 16;
    std::uint16_t encoding = 1;  ///< integer PCM
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = kToneSampleRate;
    std::uint32_t byteRate = kToneSampleRate * sizeof(std::int16_t);
    std::uint16_t frameSize = sizeof(std::int16_t);
    std::uint16_t bitsPerSample = 16;
    char data[4] = {'d', 'a', 't', 'a'};
    std::uint32_t dataSize = 0;
};
#pragma pack(pop)
// The head is written as raw bytes, so padding would shift its fields.
static_assert(sizeof(WaveHead) == 44);

}  // namespace

Bytes ToneWave(int frequency, int milliseconds)
{
    frequency = std::clamp(frequency, kLowestPitch, kHighestPitch);
    milliseconds = std::clamp(milliseconds, kShortest, kLongest);
    const int count = kToneSampleRate * milliseconds / 1000;

    WaveHead head;
    head.dataSize = static_cast<std::uint32_t>(count * sizeof(std::int16_t));
    // For 100 ms: 2205 samples, 4410 bytes of data and a rest of 4446.
    head.restSize = static_cast<std::uint32_t>(sizeof head - 8 + head.dataSize);
    ByteWriter wave;
    wave.Write(head);
    const double step = 2 * std::numbers::pi * frequency / kToneSampleRate;
    for (int i = 0; i < count; ++i) {
        // The first and last samples are 0. At 10 ms the two ramps meet in the middle, just short
        // of full loudness.
        const double fade =
            std::min({1.0, static_cast<double>(i) / kFadeSamples, static_cast<double>(count - 1 - i) / kFadeSamples});
        wave.Write(static_cast<std::int16_t>(std::lround(std::sin(step * i) * fade * kLoudness * 32767)));
    }
    return wave.Take();
}

}  // namespace tt::platform
