#include "analizator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "messages.h"
#include "temp_dir.h"
#include "text_mode.h"

namespace {

std::string textOf(const Analizator& analizator) {
    return {analizator.text.begin(), analizator.text.end()};
}

const STAT& entryFor(const Analizator& analizator, unsigned char letter) {
    for (const STAT& stat : analizator.stats) {
        if (static_cast<unsigned char>(stat.letter) == letter) {
            return stat;
        }
    }
    throw std::runtime_error("letter missing from the statistics");
}

// The message that readFile throws, or an empty string when it throws none.
std::string failureOf(Analizator& analizator, const std::string& path) {
    try {
        analizator.readFile(path.c_str());
    } catch (char* msg) {
        return msg;
    }
    return {};
}

TEST(Analizator, StatisticsComeInReportOrder) {
    TempDir dir;
    Analizator analizator;
    analizator.readFile(dir.write("a.txt", "abc").c_str());
    ASSERT_EQ(analizator.analyze().size(), 66u);
    std::vector<unsigned> letters;
    for (const STAT& stat : analizator.stats) {
        letters.push_back(static_cast<unsigned char>(stat.letter));
    }
    std::vector<unsigned> expected;
    for (unsigned code = 0xE0; code <= 0xFF; ++code)
        expected.push_back(code);
    for (unsigned code = 0xC0; code <= 0xDF; ++code)
        expected.push_back(code);
    expected.push_back(0xB8);
    expected.push_back(0xA8);
    EXPECT_EQ(letters, expected);
    for (const STAT& stat : analizator.stats) {
        EXPECT_EQ(stat.count, 0u);
        EXPECT_EQ(stat.share, 0.0f);
    }
}

TEST(Analizator, CaseAndYoAreSeparateLetters) {
    TempDir dir;
    Analizator analizator;
    analizator.readFile(dir.write("e.txt", "\xE5\xA8\xB8").c_str());  // е Ё ё
    analizator.analyze();
    const float third = 100.0f / 3.0f;
    EXPECT_EQ(entryFor(analizator, 0xE5).count, 1u);
    EXPECT_EQ(entryFor(analizator, 0xB8).count, 1u);
    EXPECT_EQ(entryFor(analizator, 0xA8).count, 1u);
    EXPECT_EQ(entryFor(analizator, 0xC5).count, 0u);
    EXPECT_EQ(entryFor(analizator, 0xE5).share, third);
    EXPECT_EQ(entryFor(analizator, 0xA8).share, third);
}

TEST(Analizator, EveryCharacterCountsInTheShare) {
    TempDir dir;
    Analizator analizator;
    // CR LF reads as one character; 0x1A ends the text before the last letters.
    analizator.readFile(dir.write("t.txt", "\xE0\xE0\r\n1 \x1A\xE0\xE0\xE0").c_str());
    analizator.analyze();
    EXPECT_EQ(textOf(analizator), "\xE0\xE0\n1 ");
    EXPECT_EQ(entryFor(analizator, 0xE0).count, 2u);
    EXPECT_EQ(entryFor(analizator, 0xE0).share, 40.0f);
}

TEST(Analizator, OnlyLettersMakeAHundredPercent) {
    TempDir dir;
    Analizator analizator;
    analizator.readFile(
        dir.write("r.txt", "\xCF\xF0\xE8\xE2\xE5\xF2\xB8\xA8").c_str());  // ПриветёЁ
    float sum = 0;
    for (const STAT& stat : analizator.analyze()) {
        sum += stat.share;
    }
    EXPECT_NEAR(sum, 100.0f, 1e-4);
}

TEST(Analizator, EmptyTextHasZeroShares) {
    TempDir dir;
    Analizator analizator;
    analizator.readFile(dir.write("empty.txt", "").c_str());
    for (const STAT& stat : analizator.analyze()) {
        EXPECT_EQ(stat.share, 0.0f);
        EXPECT_FALSE(std::signbit(stat.share));
    }
}

TEST(Analizator, AnalyzeAgreesWithCountLetterOnRandomTexts) {
    std::mt19937 random(42);
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{977}, std::size_t{(1 << 20) + 333}}) {
        Analizator analizator;
        analizator.text.resize(size);
        for (char& c : analizator.text) {
            c = static_cast<char>(random() % 3 == 0 ? random() : 0xC0 + random() % 64);
        }
        analizator.analyze();
        const std::vector<STAT> first = analizator.stats;
        analizator.analyze();
        ASSERT_EQ(analizator.stats.size(), 66u);
        for (std::size_t i = 0; i < first.size(); ++i) {
            const STAT single = analizator.countLetter(first[i].letter);
            EXPECT_EQ(first[i].count, single.count) << size << " " << i;
            EXPECT_EQ(first[i].share, single.share) << size << " " << i;
            EXPECT_EQ(analizator.stats[i].count, first[i].count);
        }
    }
}

TEST(Analizator, CountsPastThirtyTwoBits) {
    const std::size_t size = (std::size_t{1} << 32) + 5;
    Analizator analizator;
    analizator.text.resize(size);
    std::memset(analizator.text.data(), '\xE0', size);
    analizator.text[size / 2] = '\xE1';
    analizator.analyze();
    EXPECT_EQ(analizator.stats[0].count, size - 1);
    EXPECT_EQ(analizator.stats[1].count, 1u);
}

TEST(Analizator, NextFileReplacesTheText) {
    TempDir dir;
    Analizator analizator;
    analizator.readFile(dir.write("long.txt", std::string(5000, '\xE0')).c_str());
    analizator.readFile(dir.write("short.txt", "\xE1\r\n").c_str());
    EXPECT_EQ(textOf(analizator), "\xE1\n");
}

TEST(Analizator, UnreadableFilesChangeNothing) {
    TempDir dir;
    const std::string unreadable = dir.write("secret.txt", "x");
    chmod(unreadable.c_str(), 0);
    const bool runAsRoot = geteuid() == 0;  // root reads it all the same
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {(dir.path() / "missing.txt").string(), kOpenFailed.c_str()},
        {dir.path().string(), kOpenFailed.c_str()},
        {"", kOpenFailed.c_str()},
        {"/proc/self/mem", kReadFailed.c_str()},  // opens, but offset 0 is never mapped
        {unreadable, runAsRoot ? "" : kOpenFailed.c_str()},
    };
    Analizator analizator;
    analizator.readFile(dir.write("good.txt", "\xE0\xE1").c_str());
    analizator.analyze();
    const std::vector<STAT> before = analizator.stats;
    for (const Case& c : cases) {
        if (c.message.empty()) {
            continue;
        }
        EXPECT_EQ(failureOf(analizator, c.path), c.message) << c.path;
        EXPECT_EQ(textOf(analizator), "\xE0\xE1") << c.path;
        ASSERT_EQ(analizator.stats.size(), before.size());
        EXPECT_EQ(analizator.stats[0].count, before[0].count);
    }
}

TEST(Analizator, ReadsFilesOfUnknownSize) {
    TempDir dir;
    const std::string fifo = (dir.path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string file;
    for (int line = 0; file.size() < (700 << 10); ++line) {
        file += "\xCF\xF0\xE8\xE2\xE5\xF2 " + std::to_string(line) + (line % 7 ? "\r\n" : "\r");
    }
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << file; });
    Analizator analizator;
    analizator.readFile(fifo.c_str());
    writer.join();
    const std::vector<char> expected = decodeTextModeReference(file);
    EXPECT_EQ(textOf(analizator), std::string(expected.begin(), expected.end()));
}

}  // namespace

namespace {

// Another process may truncate or extend the file while it is read: the
// text is then a prefix of what the file held, never garbage or a crash.
TEST(Analizator, FileChangingWhileReadGivesWhatWasRead) {
    TempDir dir;
    std::string content;
    for (int line = 0; content.size() < (16 << 20); ++line) {
        content += "\xE0\xE1\xE2 " + std::to_string(line) + "\n";
    }
    const std::string extended = content + content;
    for (int round = 0; round < 6; ++round) {
        const bool shrink = round % 2 == 0;
        const std::string path = dir.write("changing.txt", content);
        std::thread changer([&] {
            if (shrink) {
                truncate(path.c_str(), 1 << 20);
            } else {
                std::ofstream(path, std::ios::binary | std::ios::app) << content;
            }
        });
        Analizator analizator;
        analizator.readFile(path.c_str());
        changer.join();
        const std::string text = textOf(analizator);
        EXPECT_TRUE(std::string_view(extended).starts_with(text)) << "round " << round;
        if (!shrink) {
            EXPECT_GE(text.size(), content.size()) << "round " << round;
        }
    }
}

}  // namespace
