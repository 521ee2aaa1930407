// The console layer's reading of redirected input on Windows: the runtime's
// text mode kept, and a failed read told from the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <string>

#include "input_buffer.h"
#include "temp_dir.h"

namespace {

// Each test writes a temporary file, opens it by descriptor and reads it through
// DescriptorInputBuffer, one to the end and one into an error.
TEST(DescriptorInputWindows, KeepsTheRuntimesTextMode) {
    TempDir dir;
    // Split because a hex escape takes every hex digit that follows: joined, the "af" of "after"
    // would extend \x1A. Text mode ends the input at that byte.
    const std::string path = dir.write("in.txt",
                                       "a\r\nb\r\n\x1A"
                                       "after the end");
    const int descriptor = _open(path.c_str(), _O_RDONLY | _O_TEXT);
    ASSERT_GE(descriptor, 0);
    DescriptorInputBuffer input(descriptor);
    std::string text;
    for (int c = input.sbumpc(); c != std::char_traits<char>::eof(); c = input.sbumpc()) {
        text.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(text, "a\nb\n");
    _close(descriptor);
}

TEST(DescriptorInputWindows, ReadErrorThrowsTheSystemsReason) {
    TempDir dir;
    const std::string path = dir.write("out.txt", "");
    // Write-only, so reading fails; the empty file would otherwise just give the end of input.
    const int descriptor = _open(path.c_str(), _O_WRONLY);
    ASSERT_GE(descriptor, 0);
    DescriptorInputBuffer input(descriptor);
    try {
        input.sgetc();
        ADD_FAILURE() << "no error";
    } catch (const InputError& failure) {
        EXPECT_NE(failure.code, 0);
    }
    _close(descriptor);
}

}  // namespace
