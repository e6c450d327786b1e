// Runs a target as a quick test: each seed whole, cut short, and with one byte altered.

#include "driver/Fuzz.h"
#include "driver/Scratch.h"

int main()
{
    using namespace tt;
    constexpr std::size_t PlacesPerSeed = 100;
    fuzz::UseScratchRoot();
    for (Bytes seed : fuzz::Seeds()) {
        fuzz::Run(seed);
        for (std::size_t place = 0; place < seed.size(); place += seed.size() / PlacesPerSeed + 1) {
            fuzz::Run(Bytes(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(place)));
            seed[place] ^= 0xFF;
            fuzz::Run(seed);
            seed[place] ^= 0xFF;
        }
    }
}
