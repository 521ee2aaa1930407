// Reading cases that need a POSIX system: permissions, the kernel's own
// files, FIFOs, and files changed by another process while they are read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "input_file.h"
#include "reference.h"

#include <fstream>
#include <new>
#include <string>
#include <thread>

#include "analizator.h"
#include "analizator_helpers.h"
#include "changing_file.h"
#include "parallel_counter.h"
#include "temp_dir.h"
#include "text_mode.h"
#include "text_reader.h"

namespace {

TEST(AnalizatorPosix, UnreadableFileChangesNothing) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads a file whatever its permissions";
    }
    TempDir dir;
    const std::string unreadable = dir.write("secret.txt", "x");
    chmod(unreadable.c_str(), 0);
    Analizator analizator;
    analizator.readFile(dir.write("good.txt", "\xE0\xE1").c_str());
    analizator.analyze();
    EXPECT_EQ(failureOf(analizator, unreadable), ReadFailure::Kind::open);
    EXPECT_EQ(textOf(analizator), "\xE0\xE1");
    EXPECT_EQ(analizator.stats[0].count, 1u);
}

TEST(AnalizatorPosix, ReadErrorLeavesNoText) {
    TempDir dir;
    Analizator analizator;
    analizator.readFile(dir.write("good.txt", "\xE0\xE1").c_str());
    analizator.analyze();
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

// Letters that change with the position, with a period prime to every
// block and range size, so that a text that is not a prefix of the file
// counts otherwise than the prefix of its length.
std::string positionalText(std::size_t size) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>(0xC0 + i % 61);
    }
    return text;
}

// Another process may truncate or extend the file while it is read: the
// text is then a prefix of what the file held, never garbage or a crash.
TEST(AnalizatorPosix, FileChangingWhileReadGivesWhatWasRead) {
    struct Case {
        std::size_t before, changeAfter, after;
    };
    const std::size_t mebibyte = std::size_t{1} << 20;
    const std::string content = positionalText(16 * mebibyte);
    for (const Case c : {Case{16 * mebibyte, 3 * mebibyte, mebibyte},
                         Case{16 * mebibyte, mebibyte + 5, 2 * mebibyte},
                         Case{8 * mebibyte, 2 * mebibyte, 16 * mebibyte}}) {
        ChangingFile file(content, c.before, c.changeAfter, c.after);
        const TextBuffer text = readText(file, {Encoding::cp1251}).text;
        const std::string_view read(text.data(), text.size());
        EXPECT_TRUE(file.changedDuringTheRead()) << c.changeAfter;
        EXPECT_TRUE(std::string_view(content).starts_with(read)) << c.changeAfter;
        EXPECT_GE(read.size(), std::min(c.before, c.after)) << c.changeAfter;
        EXPECT_LE(read.size(), std::max(c.before, c.after)) << c.changeAfter;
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
    EXPECT_THROW(readText(zeros, {Encoding::cp1251}, {}, fakeMachine), std::bad_alloc);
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
    const TextBuffer text = readText(pipe, {Encoding::cp1251}).text;
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_EQ(text.size(), size);
    EXPECT_EQ(text[size - 1], static_cast<char>(0xFF));
    const std::uint64_t fewMegabytes = std::uint64_t{8} << 20;
    EXPECT_LE(statusFigure("VmHWM") - rssBefore, size + size / 10 + fewMegabytes);
    EXPECT_LE(statusFigure("VmPeak") - addressSpaceBefore, size + size / 4 + fewMegabytes);
}

// The threads read with pread, not a mapping: a file that is truncated
// while they read it gives a prefix of its content (at least what it was
// cut to), not SIGBUS, and no range past the cut adds to it.
TEST(AnalizatorPosix, FileTruncatedWhileCountedOnThreadsGivesAPrefix) {
    const std::size_t mebibyte = std::size_t{1} << 20;
    const std::string content = positionalText(24 * mebibyte);
    for (const std::size_t changeAfter : {std::size_t{1}, 3 * mebibyte, 20 * mebibyte}) {
        ChangingFile file(content, content.size(), changeAfter, mebibyte);
        const StreamCount counted =
            countParallel(file, {{Encoding::cp1251}}, 4, {}, {0, mebibyte, 1 << 16});
        EXPECT_TRUE(file.changedDuringTheRead()) << changeAfter;
        const std::uint64_t length = counted.counts.characters;
        EXPECT_GE(length, mebibyte) << changeAfter;
        EXPECT_LT(length, content.size()) << changeAfter;
        EXPECT_EQ(
            counted.counts,
            countSingleByteReference(std::string_view(content).substr(0, length), Encoding::cp1251))
            << changeAfter;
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
    const StreamCount expected = countStream(whole, {{Encoding::utf8}, 3});
    ASSERT_EQ(ngramDictionary(expected.counts.ngrams),
              countNgramsReference(file, Encoding::utf8, 3));
    for (const unsigned jobs : {2u, 5u}) {
        const std::string fifo = (dir.path() / ("fifo" + std::to_string(jobs))).string();
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << file; });
        InputFile pipe = InputFile::open(fifo);
        const StreamCount counted = countParallel(pipe, {{}, 3}, jobs, {}, {0, 1, 777});
        writer.join();
        EXPECT_EQ(counted.encoding, Encoding::utf8);
        EXPECT_EQ(counted.counts.ngrams, expected.counts.ngrams) << jobs;
        EXPECT_EQ(counted.counts.characters, expected.counts.characters) << jobs;
        EXPECT_EQ(counted.counts.counts, expected.counts.counts) << jobs;
    }
}

}  // namespace
