// Runs a target under libFuzzer, whose flags it takes.

#include "base/Files.h"
#include "driver/Fuzz.h"
#include "driver/Scratch.h"
#include "driver/coverage/Coverage.h"

extern "C" void __sanitizer_cov_8bit_counters_init(std::uint8_t* begin, std::uint8_t* end);
extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv, int (*run)(const std::uint8_t*, std::size_t));

int main(int argc, char** argv)
{
    using namespace tt;
    fuzz::UseScratchRoot();
    // Must come before the driver starts, so that libFuzzer knows the counters when the first
    // input runs.
    __sanitizer_cov_8bit_counters_init(fuzz::blockCounters.begin(), fuzz::blockCounters.end());

    std::vector<char*> arguments(argv, argv + argc);
    std::string corpus = ProgramFile().filename().string() + "-corpus";
    // A last argument without a leading dash is taken as the input to replay, so "-runs=100" still
    // gets the seed corpus while "crash-1" does not.
    const bool replaysFile = argc > 1 && arguments.back()[0] != '-';
    if (!replaysFile) {
        int number = 0;
        for (const Bytes& seed : fuzz::Seeds()) {
            if (!ReplaceFile(Path(corpus) / Format("seed-%d", ++number), seed, Durability::Unsynced))
                return EXIT_FAILURE;
        }
        // Only the pointer is stored; `corpus` must live, unchanged, until the driver returns.
        arguments.push_back(corpus.data());
    }
    argc = static_cast<int>(arguments.size());
    argv = arguments.data();
    return LLVMFuzzerRunDriver(&argc, &argv, [](const std::uint8_t* data, std::size_t size) {
        fuzz::Run({data, size});
        return 0;
    });
}
