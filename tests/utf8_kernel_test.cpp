// Each UTF-8 kernel against the byte-at-a-time decoder on random text of
// mixed scripts, well formed and not; and the counts that they feed, in
// blocks large enough for the pair table, with the text-mode rules.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "count_kernels.h"
#include "input_file.h"
#include "random_utf8.h"
#include "reference.h"
#include "stream_counter.h"
#include "temp_dir.h"
#include "utf8.h"
#include "utf8_chunks.h"
#include "utf8_counter.h"

namespace {

// A stretch that a kernel takes is well formed, ends where the decoder may
// go on as if there were no cut, and is counted as the decoder counts it.
// Of well-formed text it takes all but the part of a chunk at the end (less
// than 64 bytes) and a character cut there. Each text is cut at random
// offsets, so that chunks start anywhere in a character.
TEST(Utf8Kernels, EachCountsWhatItTakesAsTheDecoderDoes) {
    std::mt19937 random(23);
    for (int round = 0; round < 300; ++round) {
        const unsigned brokenOneIn = round % 3 == 0 ? 0 : round % 3 == 1 ? 400 : 20;
        // Some beyond the AVX-512 kernel's first piece of text, or two.
        const std::size_t length =
            round % 10 == 0 ? kUtf8Piece + random() % (2 * kUtf8Piece) : 1 + random() % 3000;
        const std::string whole = randomUtf8(random, length, brokenOneIn);
        const std::string text =
            whole.substr(0, whole.size() - random() % std::min<std::size_t>(whole.size(), 8));
        const bool wellFormed = validUtf8(text) == text;
        for (const Kernel kernel : runnableKernels()) {
            const CountKernels& kernels = countKernelsOf(kernel);
            std::vector<std::uint32_t> pairs(std::size_t{1} << 16);
            const Utf8Stretch stretch = kernels.utf8Pairs(text.data(), text.size(), pairs.data());
            ASSERT_LE(stretch.checked, text.size());
            const std::string_view taken = std::string_view(text).substr(0, stretch.checked);
            const Utf8Codes expected = countUtf8CodesReference(taken);
            const std::array<std::uint64_t, 256> codes = codesOfPairs(pairs);
            const auto name = static_cast<int>(kernel);
            ASSERT_EQ(validUtf8(taken), taken) << round << " kernel " << name;
            // The decoder goes on after it as if there were no cut.
            const Utf8Codes rest =
                countUtf8CodesReference(std::string_view(text).substr(stretch.checked));
            ASSERT_EQ(expected.characters + rest.characters,
                      countUtf8CodesReference(text).characters)
                << round << " kernel " << name;
            ASSERT_EQ(stretch.characters, expected.characters) << round << " kernel " << name;
            ASSERT_EQ(letterCodesOf(codes), letterCodesOf(expected.codes))
                << round << " kernel " << name;
            if (wellFormed) {
                ASSERT_GE(stretch.checked + (kernel == Kernel::scalar ? 0 : 66), text.size())
                    << round << " kernel " << name;
            }
            if (kernel == Kernel::scalar) {
                continue;
            }
            // The same check, its codes written out instead.
            std::vector<char> written(text.size() / 2 + 16);
            const Utf8Stretch chunks = kernels.utf8Chunks(text.data(), text.size(), written.data());
            ASSERT_EQ(chunks.checked, stretch.checked) << round << " kernel " << name;
            ASSERT_EQ(chunks.characters, stretch.characters) << round << " kernel " << name;
            std::array<std::uint64_t, 256> writtenCodes{};
            for (std::size_t at = 0; at < (chunks.checked + 1) / 2; ++at) {
                ++writtenCodes[static_cast<unsigned char>(written[at])];
            }
            writtenCodes[0] = 0;
            ASSERT_EQ(writtenCodes, expected.codes) << round << " kernel " << name;
        }
    }
}

// Blocks of the sizes that the sources hand over, from small ones (codes
// written out) to whole 64 KiB ones (the pair table), on each kernel that
// CI forces (see tests/CMakeLists.txt).
TEST(Utf8Kernels, CounterInLargeBlocksAgreesWithTheDecoder) {
    std::mt19937 random(29);
    for (int round = 0; round < 24; ++round) {
        const unsigned brokenOneIn = round % 3 == 0 ? 0 : round % 3 == 1 ? 5000 : 200;
        const std::string text = randomUtf8(random, 1 + random() % 400000, brokenOneIn);
        Utf8Counter counter;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t largest = round % 2 == 0 ? 70000 : 20000;
            const std::size_t block =
                std::min<std::size_t>(1 + random() % largest, text.size() - at);
            counter.add(std::string_view(text).substr(at, block));
            at += block;
        }
        const LetterCounts counted = counter.finish();
        const LetterCounts expected = countUtf8Reference(text);
        ASSERT_EQ(counted.characters, expected.characters) << round;
        ASSERT_EQ(counted.counts, expected.counts) << round;
    }
}

// A UTF-8 file read in blocks: CR LF pairs, one across a block boundary,
// read as one character, and a character cut by the boundary.
TEST(Utf8Kernels, StreamOfUtf8AgreesWithTheReference) {
    TempDir dir;
    std::mt19937 random(31);
    const std::size_t block = std::size_t{1} << 20;
    for (int round = 0; round < 4; ++round) {
        std::string file =
            randomUtf8(random, block + 1 + random() % 100000, round % 2 == 0 ? 0 : 3000);
        if (round < 2) {
            file[block - 1] = '\r';
            file[block] = '\n';
        } else {
            file.replace(block - 1, 2, "\xD1\x8F");
        }
        const std::string path = dir.write("utf8.txt", file);
        const LetterCounts expected = countFileReference(file, Encoding::utf8);
        InputFile input = InputFile::open(path);
        const LetterCounts streamed = countStream(input, {{Encoding::utf8}}).counts;
        EXPECT_EQ(streamed.characters, expected.characters) << round;
        EXPECT_EQ(streamed.counts, expected.counts) << round;
    }
}

}  // namespace
