// Reading cases that need a POSIX system: permissions, the kernel's own
// files, FIFOs, and files changed by another process while they are read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "analizator.h"
#include "analizator_helpers.h"
#include "messages.h"
#include "temp_dir.h"
#include "text_mode.h"

namespace {

TEST(AnalizatorPosix, UnreadableFilesChangeNothing) {
    TempDir dir;
    const std::string unreadable = dir.write("secret.txt", "x");
    chmod(unreadable.c_str(), 0);
    const bool runAsRoot = geteuid() == 0;  // root reads it all the same
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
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

TEST(AnalizatorPosix, ReadsFilesOfUnknownSize) {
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

// Another process may truncate or extend the file while it is read: the
// text is then a prefix of what the file held, never garbage or a crash.
TEST(AnalizatorPosix, FileChangingWhileReadGivesWhatWasRead) {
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
