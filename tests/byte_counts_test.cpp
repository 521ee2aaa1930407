#include "byte_counts.h"

#include <gtest/gtest.h>

#include "count_kernels.h"
#include "kernel.h"
#include "reference.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

ByteCounts countBytes(std::string_view text) {
    ByteCounter counter;
    counter.add(text);
    return counter.counts();
}

// The blocks of Windows-1251's letters, ISO 8859-5's and the UTF-8 count's
// codes, and one whose two extras are in the block's own quarter of bytes.
const ByteBlock kBlocks[] = {
    {0x00, {0xA8, 0xB8}}, {0x10, {0xA1, 0xF1}}, {0x30, {0x81, 0xD1}}, {0x40, {0x00, 0x01}}};

ByteCounts countBlock(std::string_view text, const ByteBlock& block) {
    ByteCounter counter(block);
    counter.add(text);
    return counter.counts();
}

ByteCounts onlyBlock(ByteCounts counts, const ByteBlock& block) {
    for (unsigned byte = 0; byte < counts.size(); ++byte) {
        if (!block.holds(byte)) {
            counts[byte] = 0;
        }
    }
    return counts;
}

// Texts past the size at which the fast count changes method, each shaped to
// hit one of its paths: random bytes, runs of one repeated chunk, a single
// repeated byte, a short period, and an odd tail.
TEST(ByteCounts, FastCountAgreesWithTheReference) {
    std::mt19937 random(7);
    std::vector<std::string> texts;

    std::string noise((1 << 20) + 13, ' ');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    texts.push_back(noise);

    std::string runs;
    while (runs.size() < (3 << 20)) {
        std::string chunk(16, ' ');
        for (char& c : chunk) {
            c = static_cast<char>(0xE0 + random() % 4);
        }
        for (auto times = random() % 50; times > 0; --times) {
            runs += chunk;
        }
        runs.push_back(static_cast<char>(random()));  // shifts the chunks off their grid
    }
    texts.push_back(runs);

    texts.emplace_back((2 << 20) + 7, '\0');
    // One byte of the blocks throughout: each of its counts at its largest.
    texts.emplace_back((1 << 20) + 3, '\xFF');
    texts.emplace_back((1 << 20) + 3, '\x81');
    std::string period;
    while (period.size() < (1 << 20) + 5) {
        period += "\xE0\xE1\r";
    }
    texts.push_back(period);

    for (const std::string& text : texts) {
        EXPECT_EQ(countBytes(text), countBytesReference(text)) << text.size();
        const std::string_view tail = std::string_view(text).substr(3);
        EXPECT_EQ(countBytes(tail), countBytesReference(tail)) << text.size();
        for (const ByteBlock& block : kBlocks) {
            EXPECT_EQ(countBlock(text, block), onlyBlock(countBytesReference(text), block))
                << text.size() << " shift " << int{block.shift};
            EXPECT_EQ(countBlock(tail, block), onlyBlock(countBytesReference(tail), block))
                << text.size() << " shift " << int{block.shift};
        }
    }
}

// The bit-plane kernel itself, wherever the processor has it, on random
// texts of every length about its 512 bytes and its pieces of 256 KiB:
// only whole 512 bytes taken, only the block's counts added to.
TEST(ByteCounts, BlockKernelAgreesWithTheReference) {
    if (bestKernel() != Kernel::avx512) {
        GTEST_SKIP() << "no AVX-512 here";
    }
    std::mt19937 random(11);
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{511}, std::size_t{512}, std::size_t{1023},
          std::size_t{(256 << 10) + 512}, std::size_t{(600 << 10) + 77}}) {
        for (const ByteBlock& block : kBlocks) {
            std::string text(size, ' ');
            for (char& c : text) {  // half the bytes the block's
                c = static_cast<char>(random() % 2 == 0 ? random()
                                                        : 0xC0 + random() % 64 - block.shift);
            }
            ByteCounts counts{};
            counts[0x20] = 5;  // not the block's: left as it was
            const std::size_t taken =
                countKernelsOf(Kernel::avx512)
                    .byteBlock(text.data(), text.size(), block, counts.data());
            EXPECT_EQ(taken, size - size % 512);
            ByteCounts expected =
                onlyBlock(countBytesReference(std::string_view(text).substr(0, taken)), block);
            expected[0x20] += 5;
            EXPECT_EQ(counts, expected) << size << " shift " << int{block.shift};
        }
    }
}

// The letters of the single-byte encodings that are such a block, and sets
// of bytes that are none.
TEST(ByteCounts, BlocksOfWantedBytes) {
    struct Case {
        std::vector<unsigned> wanted;  // besides the 64 from `from`
        unsigned from;
        std::optional<ByteBlock> block;
        int without = -1;  // one of the 64 not wanted
    };
    const Case cases[] = {
        {{0xA8, 0xB8}, 0xC0, ByteBlock{0x00, {0xA8, 0xB8}}},  // Windows-1251
        {{0xA3, 0xB3}, 0xC0, ByteBlock{0x00, {0xA3, 0xB3}}},  // KOI8-R
        {{0xA1, 0xF1}, 0xB0, ByteBlock{0x10, {0xA1, 0xF1}}},  // ISO 8859-5
        {{0x81, 0xD1}, 0x90, ByteBlock{0x30, {0x81, 0xD1}}},  // the UTF-8 count's codes
        {{0xA8}, 0xC0, std::nullopt},                         // one extra
        {{0xA8, 0xB8, 0x20}, 0xC0, std::nullopt},             // three
        {{0xA8, 0xB8}, 0xC1, ByteBlock{0xFF, {0xA8, 0xB8}}},  // any 64 in a row: C1 to 00
        {{0xA8, 0xB8, 0x20}, 0xC0, std::nullopt, 0xE0},       // 64, but not in a row
    };
    for (const Case& c : cases) {
        std::array<bool, 256> wanted{};
        for (unsigned byte = c.from; byte < c.from + 64; ++byte) {
            wanted[byte & 0xFF] = true;
        }
        for (const unsigned byte : c.wanted) {
            wanted[byte] = true;
        }
        if (c.without >= 0) {
            wanted[static_cast<unsigned>(c.without)] = false;
        }
        const std::optional<ByteBlock> block = byteBlockOf(wanted);
        ASSERT_EQ(block.has_value(), c.block.has_value()) << std::hex << c.from;
        if (block) {
            EXPECT_EQ(block->shift, c.block->shift);
            EXPECT_EQ(block->extras, c.block->extras);
            for (unsigned byte = 0; byte < 256; ++byte) {
                EXPECT_EQ(block->holds(byte), wanted[byte]) << std::hex << byte;
            }
        }
    }
}

TEST(ByteCounts, SmallTextsAndEmpty) {
    EXPECT_EQ(countBytes(std::string_view()), ByteCounts{});
    const ByteCounts counts = countBytes(std::string_view("\xE0\xE0\xFF"));
    EXPECT_EQ(counts[0xE0], 2u);
    EXPECT_EQ(counts[0xFF], 1u);
}

}  // namespace
