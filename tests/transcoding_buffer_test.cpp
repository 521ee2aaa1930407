/*
 * Checks the table of UTF-8 forms against iconv, then sends text through an ostream over the
 * converting buffer into a target that accepts it and one that refuses it.
 */
#include "transcoding_buffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace {

// Each byte stands for itself except two letters, so converted and untouched bytes are easy to
// tell apart.
ByteForms utf8Letters() {
    ByteForms forms;
    for (unsigned byte = 0; byte < 256; ++byte) {
        forms[byte] = std::string(1, static_cast<char>(byte));
    }
    forms[0xE0] = "\xD0\xB0";  // а
    forms[0xA8] = "\xD0\x81";  // Ё
    return forms;
}

// The table held against the system's own converter, byte by byte.
TEST(TranscodingBuffer, Utf8FormsAreIconvs) {
    const std::optional<ByteForms> iconvs = iconvByteForms("UTF-8");
    ASSERT_TRUE(iconvs);
    const ByteForms forms = utf8ByteForms();
    for (unsigned byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(forms[byte], (*iconvs)[byte]) << "byte " << byte;
    }
}

TEST(TranscodingBuffer, ConvertsEveryByteOnTheWayOut) {
    const ByteForms forms = utf8Letters();
    std::stringbuf target;
    {
        TranscodingBuffer buffer(target, forms);
        std::ostream out(&buffer);
        out << "\xE0-\xA8\t" << 1.5;
        out.flush();
        EXPECT_EQ(target.str(), "\xD0\xB0-\xD0\x81\t1.5");
        for (int i = 0; i < 5000; ++i) {  // past the buffer's own size
            out << '\xE0';
        }
    }
    // Read after the inner scope ends with no second flush, so the destructor must deliver what is
    // left: 2+1+2+1+3 = 9 bytes, then 5000 letters of two bytes.
    EXPECT_EQ(target.str().size(), 9u + 10000u);
}

class FullBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(TranscodingBuffer, ReportsAFailedTarget) {
    const ByteForms forms = utf8Letters();
    FullBuffer target;
    TranscodingBuffer buffer(target, forms);
    std::ostream out(&buffer);
    // The flush forces the held byte to the target, whose refusal must come back as badbit.
    out << "\xE0" << std::flush;
    EXPECT_TRUE(out.bad());
}

}  // namespace
