// Reading cases that need a POSIX system: permissions, the kernel's own
// files, FIFOs, and files changed by another process while they are read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "reference.h"

#include <fstream>
#include <new>
#include <string>
#include <thread>

#include "analizator.h"
#include "analizator_helpers.h"
#include "parallel_counter.h"
#include "temp_dir.h"
#include "text_mode.h"
#include "text_reader.h"

namespace {

TEST(AnalizatorPosix, UnopenableFilesChangeNothingAndReadErrorsLeaveNoText) {
    TempDir dir;
    const std::string unreadable = dir.write("secret.txt", "x");
    chmod(unreadable.c_str(), 0);
    Analizator analizator;
    analizator.readFile(dir.write("good.txt", "\xE0\xE1").c_str());
    analizator.analyze();
    if (geteuid() != 0) {  // root reads it all the same
        EXPECT_EQ(failureOf(analizator, unreadable), ReadFailure::Kind::open);
        EXPECT_EQ(textOf(analizator), "\xE0\xE1");
    }
    // Opens, but offset 0 is never mapped: the old text is gone by then.
    EXPECT_EQ(failureOf(analizator, "/proc/self/mem"), ReadFailure::Kind::read);
    EXPECT_EQ(textOf(analizator), "");
    ASSERT_EQ(analizator.stats.size(), 66u);
    EXPECT_EQ(analizator.stats[0].count, 1u);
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

// The process's own figures from /proc/self/status, in bytes: VmSize,
// VmPeak, VmRSS, VmHWM.
std::uint64_t statusFigure(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string name;
    std::string rest;
    while (status >> name) {
        if (name == key + ":") {
            std::uint64_t kibibytes = 0;
            status >> kibibytes;
            return kibibytes * 1024;
        }
        std::getline(status, rest);
    }
    return 0;
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
    return __has_feature(address_sanitizer);
#else
    return false;
#endif
}

// /dev/zero never ends: the text stops growing at the memory the machine
// has, here a machine of 256 MiB whose memory is what this process has
// taken since the test began.
TEST(AnalizatorPosix, EndlessInputStopsAtTheMemoryAvailable) {
    if (sanitized()) {
        GTEST_SKIP() << "the sanitizer's shadow memory makes the RSS meaningless";
    }
    const std::uint64_t machine = std::uint64_t{256} << 20;
    const std::uint64_t before = statusFigure("VmRSS");
    const MemoryGauge fakeMachine = [&]() -> std::optional<std::uint64_t> {
        const std::uint64_t taken = statusFigure("VmRSS") - before;
        return taken < machine ? machine - taken : 0;
    };
    InputFile zeros = InputFile::open("/dev/zero");
    EXPECT_THROW(readText(zeros, {}, fakeMachine), std::bad_alloc);
    EXPECT_LE(statusFigure("VmHWM") - before, machine);
    EXPECT_LT(statusFigure("VmRSS") - before, std::uint64_t{16} << 20);  // all given back
}

// A FIFO's text grows without copying and without doubling: its peak RSS
// stays near its size, and so does its address space.
TEST(AnalizatorPosix, PipeNeedsLittleMoreMemoryThanItsText) {
    if (sanitized()) {
        GTEST_SKIP() << "the sanitizer's shadow memory makes the RSS meaningless";
    }
    TempDir dir;
    const std::string fifo = (dir.path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::size_t size = std::size_t{200} << 20;
    // Fed by a child process: a thread's stack and heap would count here.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        std::ofstream out(fifo, std::ios::binary);
        std::string chunk(1 << 20, '\0');
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            chunk[i] = static_cast<char>(0xE0 + i % 32);
        }
        for (std::size_t written = 0; written < size; written += chunk.size()) {
            out << chunk;
        }
        out.close();
        _exit(0);
    }
    const std::uint64_t rssBefore = statusFigure("VmRSS");
    const std::uint64_t addressSpaceBefore = statusFigure("VmSize");
    InputFile pipe = InputFile::open(fifo);
    const TextBuffer text = readText(pipe);
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_EQ(text.size(), size);
    EXPECT_EQ(text[size - 1], static_cast<char>(0xFF));
    const std::uint64_t fewMegabytes = std::uint64_t{8} << 20;
    EXPECT_LE(statusFigure("VmHWM") - rssBefore, size + size / 10 + fewMegabytes);
    EXPECT_LE(statusFigure("VmPeak") - addressSpaceBefore, size + size / 4 + fewMegabytes);
}

// The threads read with pread, not a mapping: a file that another process
// truncates while they read it gives a prefix of its content (at least what
// it was cut to), not SIGBUS.
TEST(AnalizatorPosix, FileTruncatedWhileCountedOnThreadsGivesAPrefix) {
    TempDir dir;
    const std::string content(24 << 20, '\xE0');
    for (int round = 0; round < 4; ++round) {
        const std::string path = dir.write("shrinking.txt", content);
        InputFile input = InputFile::open(path);
        std::thread changer([&] { truncate(path.c_str(), 1 << 20); });
        const StreamCount counted =
            countParallel(input, {Encoding::cp1251}, 4, {}, {0, 1 << 20, 1 << 16});
        changer.join();
        EXPECT_LE(counted.counts.characters, content.size()) << round;
        EXPECT_GE(counted.counts.characters, std::uint64_t{1} << 20) << round;
        EXPECT_EQ(counted.counts.counts[0], counted.counts.characters)
            << round;  // all а, as the file
    }
}

// A FIFO is read in order and its pieces counted by the threads: the same
// counts as one thread, with pieces cut small and CR LF pairs and UTF-8
// letters on every side of the cuts.
TEST(AnalizatorPosix, FifoCountedOnThreadsAsOnOne) {
    TempDir dir;
    std::string file = "\xEF\xBB\xBF";
    for (int line = 0; file.size() < (2 << 20); ++line) {
        file += "\xD0\x9F\xD1\x80\xD0\xB8 " + std::to_string(line) + (line % 5 ? "\r\n" : "\r");
    }
    file += "\x1A\xD0\xB0";  // nothing after the 0x1A counts
    const std::string regular = dir.write("regular.txt", file);
    InputFile whole = InputFile::open(regular);
    const StreamCount expected = countStream(whole, {Encoding::utf8});
    for (const unsigned jobs : {2u, 5u}) {
        const std::string fifo = (dir.path() / ("fifo" + std::to_string(jobs))).string();
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << file; });
        InputFile pipe = InputFile::open(fifo);
        const StreamCount counted = countParallel(pipe, {}, jobs, {}, {0, 1, 777});
        writer.join();
        EXPECT_EQ(counted.encoding, Encoding::utf8);
        EXPECT_EQ(counted.counts.characters, expected.counts.characters) << jobs;
        EXPECT_EQ(counted.counts.counts, expected.counts.counts) << jobs;
    }
}

}  // namespace
