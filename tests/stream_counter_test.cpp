// The streaming count against the plain reference, on random files shaped
// to put CR LF pairs and 0x1A at block boundaries.
#include "stream_counter.h"
#include "input_file.h"

#include <gtest/gtest.h>

#include "reference.h"

#include <array>
#include <random>
#include <string>

#include "byte_counts.h"
#include "read_failure.h"
#include "temp_dir.h"

namespace {

TEST(ByteCounter, BlocksAddUpToTheReference) {
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        std::string text(random() % (3 << 20), ' ');
        for (char& c : text) {
            c = static_cast<char>(random() % 4 == 0 ? random() : 0xE0 + random() % 3);
        }
        ByteCounter counter;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t block = std::min<std::size_t>(random() % 200000, text.size() - at);
            counter.add(std::span<const char>(text).subspan(at, block));
            at += block;
        }
        EXPECT_EQ(counter.counts(), countBytesReference(text)) << round;
    }
}

TEST(StreamCounter, AgreesWithTheReference) {
    TempDir dir;
    std::mt19937 random(5);
    const std::size_t block = std::size_t{1} << 20;
    for (int round = 0; round < 12; ++round) {
        std::string file(block * static_cast<std::size_t>(1 + round % 3) + 1 + random() % 3000,
                         ' ');
        for (char& c : file) {
            const unsigned pick = random() % 16;
            c = pick == 0 ? '\r' : pick == 1 ? '\n' : static_cast<char>(0xC0 + random() % 64);
        }
        // A CR LF pair across the first block boundary, and in some rounds a
        // 0x1A in a later block.
        file[block - 1] = '\r';
        file[block] = '\n';
        if (round % 2 == 1) {
            file[file.size() - 1 - random() % 1000] = '\x1A';
        }
        const std::string path = dir.write("random.txt", file);
        const LetterCounts expected = countFileReference(file, Encoding::cp1251);
        InputFile input = InputFile::open(path);
        const LetterCounts streamed = countStream(input, {{Encoding::cp1251}}).counts;
        EXPECT_EQ(streamed.characters, expected.characters) << round;
        EXPECT_EQ(streamed.counts, expected.counts) << round;
    }
}

TEST(StreamCounter, ReportsWhereItHasGot) {
    TempDir dir;
    const std::string path = dir.write("three.txt", std::string(3 << 20, '\xE0'));
    InputFile input = InputFile::open(path);
    std::vector<std::uint64_t> reports;
    const LetterCounts counts =
        countStream(input, {{Encoding::cp1251}}, [&](std::uint64_t read, std::uint64_t size) {
            EXPECT_EQ(size, std::uint64_t{3} << 20);
            reports.push_back(read);
        }).counts;
    EXPECT_EQ(counts.counts[0], std::uint64_t{3} << 20);
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), std::uint64_t{3} << 20);
}

// One read of a file whose encoding is detected gives its triples and its
// pairs, as a read for the pairs alone counts them.
TEST(StreamCounter, TriplesBringThePairsOfTheSameRead) {
    TempDir dir;
    std::string file(70000, ' ');  // plain bytes first, then UTF-8 in a later chunk
    for (int i = 0; i < 4000; ++i) {
        file += i % 5 == 0 ? "\r\n" : "\xD1\x91\xD0\xB6\xD0\xB8\xD0\xBA ";  // "ёжик "
    }
    const std::string path = dir.write("hedgehogs.txt", file);
    InputFile forTriples = InputFile::open(path);
    const StreamCount triples = countStream(forTriples, {{}, 3});
    InputFile forPairs = InputFile::open(path);
    const StreamCount pairs = countStream(forPairs, {{}, 2});
    ASSERT_EQ(triples.encoding, Encoding::utf8);
    EXPECT_EQ(triples.counts.ngrams.length, 3u);
    EXPECT_EQ(triples.pairs, pairs.counts.ngrams);
    EXPECT_EQ(triples.counts.counts, pairs.counts.counts);
}

// Positional reads, which the threads make at once, leave the file's own
// position to read(): on Windows they go through a handle of their own.
TEST(InputFile, PositionalReadsLeaveThePositionAlone) {
    TempDir dir;
    InputFile file = InputFile::open(dir.write("digits.txt", "0123456789abcdef"));
    std::array<char, 3> head{};
    ASSERT_EQ(file.read(head), 3u);
    std::array<char, 4> middle{};
    ASSERT_EQ(file.readAt(middle, 10), 4u);
    EXPECT_EQ(std::string(middle.data(), 4), "abcd");
    EXPECT_EQ(file.readAt(middle, 16), 0u);  // at the end
    std::array<char, 3> next{};
    ASSERT_EQ(file.read(next), 3u);
    EXPECT_EQ(std::string(next.data(), 3), "345");
}

TEST(StreamCounter, MissingFileIsAnOpenFailure) {
    TempDir dir;
    try {
        InputFile::open(dir.path() / "missing.txt");
        ADD_FAILURE() << "opened";
    } catch (const ReadFailure& failure) {
        EXPECT_EQ(failure.kind, ReadFailure::Kind::open);
        EXPECT_NE(failure.error, 0);
    }
}

}  // namespace
