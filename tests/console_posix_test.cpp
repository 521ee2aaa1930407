// The console layer's reading on a POSIX system: descriptors that are not
// ready, that fail, and the home directory in a typed path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <string>
#include <thread>

#include "dialogue.h"
#include "input_buffer.h"
#include "temp_dir.h"
#include "texts.h"

namespace {

std::string readAll(std::streambuf& buffer) {
    std::string text;
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

// A non-blocking input that has nothing yet is waited for, not taken for
// its end.
TEST(DescriptorInput, WaitsForANonBlockingInput) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK), 0);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(write(ends[1], "late\n", 5), 5);
        close(ends[1]);
    });
    DescriptorInputBuffer input(ends[0]);
    EXPECT_EQ(readAll(input), "late\n");
    writer.join();
    close(ends[0]);
}

TEST(DescriptorInput, ReadErrorThrowsTheSystemsReason) {
    const int directory = open(".", O_RDONLY);
    ASSERT_GE(directory, 0);
    DescriptorInputBuffer input(directory);
    try {
        input.sgetc();
        ADD_FAILURE() << "no error";
    } catch (const InputError& failure) {
        EXPECT_EQ(failure.code, EISDIR);
    }
    close(directory);
}

void noClear(std::ostream&) {}

TEST(DialoguePosix, TildeSlashIsTheHomeDirectory) {
    TempDir dir;
    dir.write("ru.txt", "\xE0");
    const char* previous = std::getenv("HOME");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("HOME", dir.path().c_str(), 1);
    std::istringstream in("~/ru.txt\n0\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runDialogue(in, out, err, noClear), 0);
    setenv("HOME", saved.c_str(), 1);
    EXPECT_NE(out.str().find(kResultsHeading.view()), std::string::npos);
    EXPECT_EQ(err.str(), "");
}

}  // namespace
