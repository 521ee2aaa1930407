// The program's own text-mode reader against the Windows runtime's text
// mode, on random files full of CR, LF and 0x1A.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <io.h>
#include "reference.h"

#include <cstdio>
#include <random>
#include <string>

#include "analizator.h"
#include "temp_dir.h"

namespace {

// Mode "r" without a "b" is text mode by default here: CR LF arrives as LF, and 0x1A ends the
// file.
std::string readByRuntimeStream(const std::string& path) {
    std::string text;
    FILE* file = std::fopen(path.c_str(), "r");
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text.push_back(static_cast<char>(c));
    }
    std::fclose(file);
    return text;
}

// The count that _read returns is taken after translation, so it can be below blockSize before the
// end; only 0 (the end) or -1 (an error) stops the loop.
std::string readByRuntimeDescriptor(const std::string& path, unsigned blockSize) {
    std::string text;
    const int descriptor = _open(path.c_str(), _O_RDONLY | _O_TEXT);
    std::string block(blockSize, '\0');
    for (int got = _read(descriptor, block.data(), blockSize); got > 0;
         got = _read(descriptor, block.data(), blockSize)) {
        text.append(block.data(), static_cast<std::size_t>(got));
    }
    _close(descriptor);
    return text;
}

TEST(WindowsTextMode, ReaderMatchesTheRuntime) {
    TempDir dir;
    std::mt19937 random(1251);
    for (int round = 0; round < 60; ++round) {
        // About a third of the files are shorter than 64 bytes, the rest go up to 300 KiB.
        const std::size_t size = random() % 3 == 0 ? random() % 64 : random() % (300 << 10);
        std::string file(size, ' ');
        for (char& c : file) {
            const unsigned pick = random() % 1000;
            // Every other round has no 0x1A, so that whole files get through.
            const unsigned endOfText = round % 2 == 0 ? 601 : 600;
            // Of 1000 picks, 300 give CR and 300 give LF, so pairs and runs of both are common.
            // With a limit of 601 only pick 600 gives 0x1A, about one byte in a thousand; with 600
            // none does.
            c = pick < 300 ? '\r' : pick < 600 ? '\n' : pick < endOfText ? '\x1A' : '\xE0';
        }
        const std::string path = dir.write("random.txt", file);
        Analizator analizator;
        analizator.readFile(path.c_str());
        const std::string ours(analizator.text.begin(), analizator.text.end());
        ASSERT_EQ(ours, readByRuntimeStream(path)) << "round " << round << ", size " << size;
        // A random block size from 1 to 5000 puts block edges at varying places, between a CR and
        // its LF too.
        ASSERT_EQ(ours, readByRuntimeDescriptor(path, 1 + random() % 5000)) << "round " << round;
    }
}

}  // namespace
