// The threaded count against one thread and against the byte-at-a-time
// references, on random files whose ranges are cut small enough to fall on
// every kind of place: inside CR LF pairs and UTF-8 sequences, before and
// after a 0x1A, in runs of CRs or continuation bytes longer than the search
// for a clean cut.
#include "parallel_counter.h"
#include "held_text_counter.h"
#include "input_file.h"

#include <gtest/gtest.h>

#include "reference.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <random>
#include <string>
#include <thread>

#include "encodings.h"
#include "temp_dir.h"
#include "text_mode.h"
#include "threads.h"
#include "utf8_counter.h"

namespace {

LetterCounts referenceCount(const std::string& file, Encoding encoding) {
    return countFileReference(file, encoding);
}

std::string randomFile(std::mt19937& random, std::size_t size) {
    static const std::string pieces[] = {
        "\xD0\xB0", "\xD1\x91", "\xEF\xBB\xBF", "\xE2\x80\x94", "\xF0\x9F\x98\x80", "\r\n", "\r",
        "\n",       " ",        "\xE0\xE1",     "\xC0",
    };
    std::string file;
    while (file.size() < size) {
        const auto pick = random() % 1000;
        if (pick == 0) {
            file.push_back('\x1A');
        } else if (pick < 4) {
            file += std::string(1 + random() % 6000,
                                random() % 2 ? '\r' : '\x80');  // no clean cut near
        } else if (pick < 100) {
            file.push_back(static_cast<char>(random()));
        } else {
            file += pieces[random() % std::size(pieces)];
        }
    }
    file.resize(size);
    return file;
}

TEST(ParallelCounter, AgreesWithOneThreadAndTheReference) {
    TempDir dir;
    std::mt19937 random(23);
    for (int round = 0; round < 40; ++round) {
        const std::size_t size = random() % 3 == 0 ? random() % 5000 : 50000 + random() % 400000;
        std::string file = randomFile(random, size);
        if (round % 4 == 0) {
            file.erase(std::remove(file.begin(), file.end(), '\x1A'), file.end());
        }
        const std::string path = dir.write("random.txt", file);
        const Encoding encoding =
            kEncodings[static_cast<std::size_t>(round) % kEncodings.size()].encoding;
        const LetterCounts expected = referenceCount(file, encoding);
        // N-grams on every second round, pairs and triples in turn.
        const unsigned n = round % 2 == 0 ? 1 : 2 + static_cast<unsigned>(round / 2) % 2;
        for (const unsigned jobs : {1u, 2u, 3u, 8u}) {
            // A thread for each few bytes up to one for each 100,000: fewer
            // threads than jobs, or one.
            const ParallelSizes sizes{0, 1 + random() % 5000, 1 + random() % 3000,
                                      1 + random() % 100000};
            InputFile input = InputFile::open(path);
            const StreamCount counted = countParallel(input, {{encoding}, n}, jobs, {}, sizes);
            if (n > 1) {
                ASSERT_EQ(ngramDictionary(counted.counts.ngrams),
                          countNgramsReference(file, encoding, n))
                    << "round " << round << ", " << jobs << " jobs, n=" << n;
            }
            ASSERT_EQ(counted.counts.characters, expected.characters)
                << "round " << round << ", " << jobs << " jobs, " << encodingName(encoding);
            ASSERT_EQ(counted.counts.counts, expected.counts) << "round " << round << ", " << jobs;
        }
    }
}

// A held text is text-mode text already: with no CR and no 0x1A, a random
// file is its own text.
TEST(HeldTextCounter, AgreesWithTheReferenceWhereverTheCutsFall) {
    std::mt19937 random(29);
    for (int round = 0; round < 30; ++round) {
        std::string text = randomFile(random, random() % 3 == 0 ? random() % 500 : 20000);
        std::erase_if(text, [](char c) { return c == '\r' || c == '\x1A'; });
        const Encoding encoding =
            kEncodings[static_cast<std::size_t>(round) % kEncodings.size()].encoding;
        const LetterCounts expected = referenceCount(text, encoding);
        for (const unsigned jobs : {1u, 2u, 3u, 8u}) {
            const unsigned n = 1 + static_cast<unsigned>(round) % 3;
            const LetterCounts counted =
                countHeldText(text, encoding, n, jobs, 1 + random() % 4000);
            ASSERT_EQ(counted.characters, expected.characters)
                << "round " << round << ", " << jobs << " jobs, " << encodingName(encoding);
            ASSERT_EQ(counted.counts, expected.counts) << "round " << round << ", " << jobs;
            if (n > 1) {
                ASSERT_EQ(ngramDictionary(counted.ngrams), countNgramsReference(text, encoding, n))
                    << "round " << round << ", " << jobs << " jobs, n=" << n;
            }
        }
    }
}

TEST(ParallelCounter, DetectsAsOneThreadDoes) {
    TempDir dir;
    std::string russian;
    while (russian.size() < (3 << 20)) {
        russian +=
            "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80!\r\n";
    }
    const std::string path = dir.write("utf8.txt", russian);
    InputFile one = InputFile::open(path);
    InputFile many = InputFile::open(path);
    const StreamCount single = countStream(one, {});
    const StreamCount threaded = countParallel(many, {}, 4, {}, {0, 1 << 16, 1 << 12});
    EXPECT_EQ(single.encoding, Encoding::utf8);
    EXPECT_EQ(threaded.encoding, Encoding::utf8);
    EXPECT_TRUE(threaded.detected);
    EXPECT_EQ(threaded.counts.counts, single.counts.counts);
    EXPECT_EQ(threaded.counts.characters, single.counts.characters);
}

// A progress line that cannot be drawn (no memory for its text) once
// unwound past the threads, still joinable, and ended the program.
TEST(OnThreads, AProgressThatFailsLeavesTheCountToFinish) {
    std::atomic<bool> asked{false};
    std::atomic<unsigned> finished{0};
    const std::atomic<std::uint64_t> bytesRead{0};
    const ReadProgress failing = [&](std::uint64_t, std::uint64_t) {
        asked = true;
        throw std::bad_alloc();
    };
    onThreads(
        2,
        [&](unsigned) {
            while (!asked) {  // the count lasts until the progress is shown
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ++finished;
        },
        bytesRead, 0, failing);
    EXPECT_EQ(finished, 2U);
}

}  // namespace
