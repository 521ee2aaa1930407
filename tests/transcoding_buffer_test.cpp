#include "transcoding_buffer.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <ostream>
#include <sstream>

namespace {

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
    iconv_t converter = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    const ByteForms forms = utf8ByteForms();
    for (unsigned byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        char out[8];
        char* inPointer = &in;
        char* outPointer = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        const bool converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) !=
                               static_cast<std::size_t>(-1);
        EXPECT_EQ(forms[byte], converted ? std::string(out, outPointer) : std::string("?"))
            << "byte " << byte;
    }
    iconv_close(converter);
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
    out << "\xE0" << std::flush;
    EXPECT_TRUE(out.bad());
}

}  // namespace
