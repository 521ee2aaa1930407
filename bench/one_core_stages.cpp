// Where one core's count of a page-cached file goes: its 64 KiB blocks read,
// then read and passed through the text-mode rules, then read and counted,
// then all three (what `letterfreq -j 1 FILE` does), each with the
// program's own functions, the medians of alternating rounds. The
// differences from the read alone are each step's cost; their sum against
// the whole shows what fusing steps could save.
// Usage: letterfreq_one_core_stages FILE [ENCODING] [ROUNDS]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "encodings.h"
#include "input_file.h"
#include "read_failure.h"
#include "text_counter.h"
#include "text_mode.h"

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;

template <typename Step>
double secondsToReadThrough(const InputFile& file, std::vector<char>& block, Step step) {
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t at = 0;; at += kBlock) {
        const std::size_t got = file.readAt(block, at);
        if (got == 0) {
            break;
        }
        step(std::span<const char>(block).first(got));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: letterfreq_one_core_stages FILE [ENCODING] [ROUNDS]\n");
        return 2;
    }
    const std::optional<EncodingChoice> choice = encodingNamed(argc > 2 ? argv[2] : "cp1251");
    if (!choice || !choice->given) {
        std::fprintf(stderr, "letterfreq_one_core_stages: %s: no such encoding (auto is none)\n",
                     argv[2]);
        return 2;
    }
    const Encoding encoding = *choice->given;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;
    try {
        const InputFile file = InputFile::open(argv[1]);
        std::vector<char> block(kBlock);
        std::uint64_t characters = 0;  // kept, so that no step is optimised away
        constexpr std::array<const char*, 4> kStages = {"read", "read + text mode", "read + count",
                                                        "read + text mode + count"};
        std::array<std::vector<double>, kStages.size()> times;
        for (int round = 0; round < rounds; ++round) {
            times[0].push_back(secondsToReadThrough(file, block, [](std::span<const char>) {}));
            TextModeDecoder decoder(encoding);
            times[1].push_back(secondsToReadThrough(file, block, [&](std::span<const char> bytes) {
                characters += static_cast<std::uint64_t>(decoder.view(bytes).characterChange);
            }));
            TextCounter counter(encoding);
            times[2].push_back(secondsToReadThrough(
                file, block, [&](std::span<const char> bytes) { counter.add(bytes); }));
            TextModeDecoder decoderToo(encoding);
            TextCounter counterToo(encoding);
            times[3].push_back(secondsToReadThrough(file, block, [&](std::span<const char> bytes) {
                counterToo.add(decoderToo.view(bytes));
            }));
        }
        const double read = median(times[0]);
        std::printf("| %s, 64 KiB blocks, medians of %d | time | minus the read |\n", argv[1],
                    rounds);
        std::printf("|---|---|---|\n");
        for (std::size_t stage = 0; stage < kStages.size(); ++stage) {
            const double time = median(times[stage]);
            std::printf("| %s | %.3f s | %.3f s |\n", kStages[stage], time, time - read);
        }
        std::printf(
            "(characters the text-mode rules took off: %llu)\n",
            static_cast<unsigned long long>(-characters / static_cast<std::uint64_t>(rounds)));
        return 0;
    } catch (const ReadFailure& failure) {
        std::fprintf(stderr, "letterfreq_one_core_stages: %s: %s\n", argv[1],
                     std::strerror(failure.error));
        return 1;
    }
}
